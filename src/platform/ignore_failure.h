#pragma once
// Marks a platform result that the caller drops on purpose, where a failure changes
// nothing the caller could act on; the comment at the call says why.
template <typename Result>
constexpr void ignore_failure(const Result&) noexcept {}
