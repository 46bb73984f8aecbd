// The seven template drawings written as R12 files and read back through the DWG picture: every
// layer name and every text comes back byte for byte as the form holds it in CP949, and the drawing
// counts as one of the Korean code page.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_image.h"
#include "cad/model/converter.h"
#include "cad/model/table_items.h"
#include "cad/model/text.h"
#include "cad/model/text_style.h"
#include "forms.h"
#include "r12_writer.h"

namespace quorvi {
namespace {

TEST(TemplateTexts, KoreanLabelsReadBackByteForByte) {
  for (const templates::TemplateForm& form : templates::AllForms()) {
    SCOPED_TRACE(form.FileName);
    const std::vector<std::uint8_t> bytes = templates::WriteR12(form.Drawing);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    TsgDWGImage image;
    image.LoadFromStream(in);
    TsgDXFConverter* conv = image.Converter();
    ASSERT_NE(conv, nullptr);
    EXPECT_EQ(conv->GetCodePage(), 949);
    EXPECT_EQ(image.SkippedObjects(), 0);

    std::vector<std::string> layers;
    for (TsgDXFEntity* e : conv->GetSection(csLayers)->Children()) {
      if (auto* l = As<TsgDXFLayer>(e)) layers.push_back(l->GetName());
    }
    for (const templates::R12Layer& l : form.Drawing.Layers) {
      EXPECT_NE(std::find(layers.begin(), layers.end(), l.Name), layers.end()) << "layer " << l.Name;
    }

    // The texts of the form in file order against those of model space.
    std::vector<std::string> written;
    for (const templates::R12Entity& e : form.Drawing.Entities) {
      if (e.Type == templates::R12Entity::Kind::Text) written.push_back(e.Text.Value);
    }
    std::vector<std::string> read;
    // Every text is in the form's one style, read from the drawing's STYLE table with the face the
    // form names by its font file.
    ASSERT_EQ(conv->GetSection(csStyles)->GetCount(), 1);
    auto* style = As<TsgDXFStyle>(conv->GetSection(csStyles)->GetEntity(0));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->GetName(), "STANDARD");
    EXPECT_EQ(style->GetPrimaryFont(), "malgun.ttf");
    EXPECT_EQ(style->GetFontName(), "Malgun Gothic");
    for (TsgDXFEntity* e : conv->GetSection(csEntities)->Children()) {
      auto* t = As<TsgDXFText>(e);
      if (t == nullptr) continue;
      read.push_back(t->GetText());
      EXPECT_EQ(t->GetStyle(), style) << t->GetText();
    }
    ASSERT_EQ(read.size(), written.size());
    bool korean = false;
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i], written[i]) << i;
      for (const char c : written[i]) korean = korean || (static_cast<unsigned char>(c) & 0x80) != 0;
    }
    EXPECT_TRUE(korean || written.empty()) << "a form without Korean labels proves nothing here";
  }
}

}  // namespace
}  // namespace quorvi
