/*
 * Gives each Error a fixed English message naming the limit broken; the returned pointers are
 * string literals, so they stay valid for the whole program and need no freeing.
 */
#include "xls/error.h"

namespace quorvi::xls {

const char* to_string(Error error) {
  // No default label: each enumerator has its own case, so a compiler's switch warnings can catch
  // one left out.
  switch (error) {
    case Error::None: return "no error";
    case Error::RowOutOfRange: return "row beyond 0 to 65,535";
    case Error::ColumnOutOfRange: return "column beyond 0 to 255";
    case Error::TextTooLong: return "text over 32,767 characters";
    case Error::SheetNameInvalid: return "sheet name empty, over 31 characters or holding : \\ / ? * [ ]";
    case Error::SheetNameTaken: return "sheet name already used";
    case Error::FontInvalid: return "font name empty or size outside 1 to 409 points";
    case Error::FormatUnknown: return "format of another book";
    case Error::FontUnknown: return "font of another book";
    case Error::NumFormatUnknown: return "number format neither built-in nor added";
    case Error::NumFormatInvalid: return "number format text empty or over 255 characters";
    case Error::AttributeOutOfRange: return "format attribute beyond the format's values";
    case Error::WidthOutOfRange: return "column width beyond 0 to 255";
    case Error::HeightOutOfRange: return "row height beyond 0 to 409 points";
    case Error::MergeReversed: return "merged area given last before first";
    case Error::MergeOverlap: return "merged area overlaps an earlier one";
    case Error::PictureUnknown: return "picture id not given by the book";
    case Error::PictureScaleInvalid: return "picture scale not above 0 or offset below 0";
    case Error::TooManyPictures: return "more than 1,023 pictures on a sheet";
    case Error::PaperUnknown: return "paper size outside 1 to 117";
    case Error::MarginInvalid: return "margin negative or not a number";
    case Error::HeaderTooLong: return "header or footer over 255 characters";
    case Error::TooManyFormats: return "more than 4,000 cell formats";
    case Error::TooManyFonts: return "more than 500 fonts";
    case Error::TooManySheets: return "more than 255 sheets";
    case Error::SaveFailed: return "the file could not be written";
  }
  // Reached only for a value matching no case, such as an integer cast to Error.
  return "unknown error";
}

}  // namespace quorvi::xls
