// One pass over a data text read from a file for what must be mended before it is split: LFs
// without a CR before them (read as CR LF), a NUL (the text ends there), a limit on the mended
// text's size, and empty lines; and, when asked, where it is split into blocks. Positions are
// those of the mended text (lone LFs read as CR LF) unless told otherwise.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

struct DataTextMarks {
  // The mended text's size: up to the first NUL, at most the limit.
  std::size_t stop = 0;
  // Where the first "\r\n\r\n" before the stop starts; npos when none.
  std::size_t emptyLine = std::string_view::npos;
  // Where each LF without a CR before it stands in the text as read, in order, up to the stop.
  std::vector<std::size_t> loneLfs;
};

// The block separator line with the line ends around it.
inline constexpr std::string_view kBlockSeparator = "\r\nBLOCK\r\n";

// The marks of the text, whose mended form is cut to limit bytes. With blockSeparators, also
// appends where each kBlockSeparator before the stop starts, in order (overlapping ones too).
DataTextMarks ScanDataText(std::string_view text, std::size_t limit = std::string_view::npos,
                           std::vector<std::size_t>* blockSeparators = nullptr);

// The first size bytes of the mended text into out: the text's stretches between its lone LFs
// (as ScanDataText found them) copied whole, a CR put before each of those LFs.
void MendLineEnds(std::string_view text, std::span<const std::size_t> loneLfs, char* out,
                  std::size_t size);
