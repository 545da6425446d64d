// One pass over a data text read from a file for what must be mended before it is split: LFs
// without a CR before them (read as CR LF), a NUL (the text ends there), a limit on the mended
// text's size, and empty lines; and, when asked, where it is split into blocks. The pass writes
// the mended text as it goes, once it has met a lone LF. Positions are those of the mended text.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

struct DataTextMarks {
  // The mended text's size: up to the first NUL, at most the limit.
  std::size_t stop = 0;
  // Where the first "\r\n\r\n" before the stop starts; npos when none.
  std::size_t emptyLine = std::string_view::npos;
  // The mended text when lone LFs made it differ from the text as read: its first stop bytes,
  // with room for a NUL after them. Null when the text as read is the mended text.
  std::unique_ptr<char[]> mended;
};

// The block separator line with the line ends around it.
inline constexpr std::string_view kBlockSeparator = "\r\nBLOCK\r\n";

// The marks of the text, whose mended form is cut to limit bytes. With blockSeparators, also
// appends where each kBlockSeparator before the stop starts, in order (overlapping ones too).
DataTextMarks ScanDataText(std::string_view text, std::size_t limit = std::string_view::npos,
                           std::vector<std::size_t>* blockSeparators = nullptr);
