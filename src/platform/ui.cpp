#include "platform/ui.h"

#include "platform/codepage.h"

namespace quorvi {

std::string caption_text(bool warning) { return cp949(warning ? "주의" : "확인"); }

}  // namespace quorvi
