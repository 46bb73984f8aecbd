// Why the workbook writer refused an operation or a save. The names state the limit.
#pragma once

namespace quorvi::xls {

enum class [[nodiscard]] Error {
  None = 0,
  RowOutOfRange,         // row beyond 0..65,535
  ColumnOutOfRange,      // column beyond 0..255
  TextTooLong,           // more than 32,767 UTF-16 characters
  SheetNameInvalid,      // empty, over 31 characters, or holding : \ / ? * [ ]
  SheetNameTaken,        // equal to another sheet's name with ASCII letters folded
  FontInvalid,           // empty name, size outside 1 to 409 points
  FormatUnknown,         // a format of another book
  FontUnknown,           // a font of another book
  NumFormatUnknown,      // neither built-in (0 to 49) nor added
  NumFormatInvalid,      // an empty format text or one over 255 characters
  AttributeOutOfRange,   // alignment, border, pattern or colour beyond the format's values
  WidthOutOfRange,       // column width beyond 0 to 255 characters
  HeightOutOfRange,      // row height beyond 0 to 409 points
  MergeReversed,         // last row or column before the first
  MergeOverlap,          // an area sharing a cell with an earlier area of the sheet
  PictureUnknown,        // a picture id the book never gave (other than -1)
  PictureScaleInvalid,   // a scale that is not above 0, or an offset below 0
  TooManyPictures,       // more than 1,023 pictures on one sheet
  PaperUnknown,          // a paper size outside 1 to 117
  MarginInvalid,         // a negative or non-finite margin
  HeaderTooLong,         // a header or footer text over 255 characters
  TooManyFormats,        // more than the 4,000 cell formats a book holds
  TooManyFonts,          // more than the 500 fonts a book holds
  TooManySheets,         // more than 255 sheets
};

}  // namespace quorvi::xls
