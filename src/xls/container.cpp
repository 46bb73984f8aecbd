// The compound-document container: the only place that knows libgsf. libgsf's file output
// writes a temporary file beside the target and renames it over the target when it is closed
// without an error, so the target changes only when the whole file is written.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>

#include "xls/book_data.h"

namespace quorvi::xls {
namespace {

// Holds one reference to a libgsf object for the length of a save.
template <class T>
class Ref {
 public:
  explicit Ref(T* object) : object_(object) {}
  ~Ref() {
    if (object_ != nullptr) g_object_unref(object_);
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_;
};

// Closes an output that is still open. After a failure, the output is first marked as failed, so
// that a file output throws its temporary file away instead of renaming it over the target.
bool close_output(GsfOutput* output, bool ok) {
  if (output == nullptr || gsf_output_is_closed(output)) return ok;
  if (!ok && gsf_output_error(output) == nullptr) gsf_output_set_error(output, 0, "the workbook was not written");
  const bool closed = gsf_output_close(output);
  return ok && closed && gsf_output_error(output) == nullptr;
}

}  // namespace

bool save_compound_file(const std::string& path, const std::vector<std::uint8_t>& workbook) {
  GError* error = nullptr;
  Ref<GsfOutput> file(gsf_output_stdio_new(path.c_str(), &error));
  if (error != nullptr) g_error_free(error);
  if (!file) return false;

  bool ok = true;
  {
    Ref<GsfOutfile> ole(gsf_outfile_msole_new(file.get()));
    ok = static_cast<bool>(ole);
    if (ok) {
      Ref<GsfOutput> stream(gsf_outfile_new_child(ole.get(), "Workbook", FALSE));
      ok = static_cast<bool>(stream) && gsf_output_write(stream.get(), workbook.size(), workbook.data());
      ok = close_output(stream.get(), ok);
      ok = close_output(GSF_OUTPUT(ole.get()), ok);
    }
  }
  return close_output(file.get(), ok);
}

}  // namespace quorvi::xls
