// One pass over a data text read from a file for what must be mended before it is split: LFs
// without a CR before them (read as CR LF), a NUL (the text ends there) and empty lines; and,
// when asked, where it is split into blocks.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

struct DataTextMarks {
  // The first NUL or LF without a CR before it, whichever comes first; the text's size when
  // there is neither.
  std::size_t stop = 0;
  // The stop is such an LF.
  bool loneLf = false;
  // Where the first "\r\n\r\n" before the stop starts; npos when none.
  std::size_t emptyLine = std::string_view::npos;
};

// The block separator line with the line ends around it.
inline constexpr std::string_view kBlockSeparator = "\r\nBLOCK\r\n";

// The marks of the text. With blockSeparators, also appends where each kBlockSeparator before
// the stop starts, in order (overlapping ones too).
DataTextMarks ScanDataText(std::string_view text,
                           std::vector<std::size_t>* blockSeparators = nullptr);
