// The environment that ctest gives every test of a suite arrives whole, not
// only its first variable (the tests' temporary folder comes later).
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

TEST(SuiteEnvironment, EveryVariableArrivesUnderCtest)
{
    if (!std::getenv("TOVRIN_TEST_SUITE"))
        GTEST_SKIP() << "not started by ctest";
    std::istringstream list(TOVRIN_TEST_ENVIRONMENT);
    std::string entry;
    while (std::getline(list, entry, '|')) {
        const std::string name = entry.substr(0, entry.find('='));
        const char* value = std::getenv(name.c_str());
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(name + "=" + value, entry);
    }
}
