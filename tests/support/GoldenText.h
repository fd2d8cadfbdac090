// Compares a text with a stored one, tests/golden/NAME.txt. With the
// variable VORN_REWRITE_GOLDEN=1 in the environment the stored text is
// rewritten from the actual one and the comparison passes; a missing text
// fails and names the command that makes it. A difference names the first
// line that differs.
#pragma once

#include <gtest/gtest.h>

#include <string>

::testing::AssertionResult TextMatchesGolden(const std::string& actual, const std::string& name);
