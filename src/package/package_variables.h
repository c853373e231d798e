#pragma once
// Replaces the placeholders that variable.ini declares in the work directory's
// data.ini, VUQREG.db and VUQDLL_s.ini, once per start, before anything reads them.
// Without sections in variable.ini no file is touched.
void substitute_package_variables();
