// A write that fails for want of room says so, whatever the system's code for it: the
// setup program then tells its user that the disk is full.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

#include "extract/file_system.h"
#include "extract/named_failure.h"

namespace write_failure_reason_test {

TEST(WriteFailureReason, AFullDiskIsToldApartFromOtherFailures) {
#ifdef _WIN32
  const int full[] = {ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL};
  const int other[] = {ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, 0};
#else
  const int full[] = {ENOSPC, EDQUOT};
  const int other[] = {EACCES, EIO, 0};
#endif
  for (const int error : full)
    EXPECT_STREQ(archiver::fs::write_failure_reason(error, "cannot write the file"), archiver::disk_full_text) << error;
  for (const int error : other)
    EXPECT_STREQ(archiver::fs::write_failure_reason(error, "cannot write the file"), "cannot write the file") << error;
}

TEST(WriteFailureReason, AFailureNamesItsPathOnce) {
  EXPECT_EQ(archiver::naming_path("the disk is full", u"C:\\A\\\u6587.txt"), "the disk is full: C:\\A\\\xce\xc4.txt");
  EXPECT_EQ(archiver::naming_path("cannot create a folder: C:\\A", u"C:\\A\\b"), "cannot create a folder: C:\\A");
  const archiver::ArchiveError damaged(archiver::ErrorKind::data_error, "bad data");
  EXPECT_STREQ(archiver::naming_path(damaged, u"C:\\x").what(), "bad data");  // only write failures name a path
}

}  // namespace
