#pragma once
// The parsed profile files that read_ini_value keeps. Every whole-file write drops them:
// file times on some file systems are too coarse to notice a quick rewrite of the same
// size, and a stale setting would be read as the package's.
void forget_cached_profiles();
