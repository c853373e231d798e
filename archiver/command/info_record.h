#pragma once
// Fills the extracting-information record that each callback carries.
#include <cstdint>
#include <optional>

#include "command/extracting_info.h"
#include "extract/extractor.h"

namespace archiver {

class InfoRecordMaker {
 public:
  // The record of one report: the run's counts and the entry's names in GBK.
  ExtractingInfo progress(const ProgressReport& report);
  // The record of the end state: the last report's names with the final counts, or with
  // the last report's counts for a run that ended early.
  ExtractingInfo end(std::optional<std::uint64_t> total, std::optional<std::uint64_t> written) const;

 private:
  ExtractingInfo last_{};
};

}  // namespace archiver
