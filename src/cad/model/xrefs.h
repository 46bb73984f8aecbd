// External references: another drawing file shown inside a block.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/model/entity.h"

namespace quorvi {

// Loads a drawing file into a new converter; none when the file cannot be read as a drawing.
// The program registers the drawing readers here (by file extension, lower case, without dot).
using TsgDrawingLoader = std::function<std::unique_ptr<TsgDXFConverter>(const std::string& path)>;
void RegisterDrawingLoader(const std::string& extension, TsgDrawingLoader loader);
void UnregisterDrawingLoader(const std::string& extension);
// The loader registered for the path's extension (case ignored), or none.
TsgDrawingLoader FindDrawingLoader(const std::string& path);

class TsgDXFXref : public TsgDXFObjectEntity {
  SG_CLASS(TsgDXFXref, TsgDXFObjectEntity)
 public:
  TsgDXFXref();
  ~TsgDXFXref() override;

  TFRect GetBox() override { return box_; }
  TsgCADEnities GetEntType() override { return ceXRef; }
  int Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) override;
  void Loaded(TsgDXFConverter* converter) override;

  // Loads the referenced drawing: at the path, else as the bare file name, else in `baseFolder`.
  bool AddCADImage(const std::string& path, const std::string& baseFolder);

  TsgDXFBlock* GetBlock() const { return block_; }
  void SetBlock(TsgDXFBlock* block) { block_ = block; }
  // The drawing shown, none when the file could not be loaded.
  TsgDXFConverter* GetContent() const { return content_.get(); }
  const std::string& GetName() const { return name_; }
  const std::string& GetPath() const { return path_; }

 private:
  TsgDXFBlock* block_ = nullptr;  // not owned
  TFRect box_ = BadRect;
  std::unique_ptr<TsgDXFConverter> content_;
  std::string name_;
  std::string path_;
};

}  // namespace quorvi
