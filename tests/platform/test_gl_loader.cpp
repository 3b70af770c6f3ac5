// The GL loader against a fake driver: every entry point comes from the resolver under its own
// name, and a driver lacking any one of them is named and leaves nothing half loaded.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/gl.h"

namespace {

// Distinct fake addresses, one per name asked; `sMissing` is not there.
const char *sMissing = nullptr;
std::string sAsked[128];
int sAskedCount = 0;

void *FakeResolve(const char *name) {
  if (sMissing && std::strcmp(name, sMissing) == 0) return nullptr;
  sAsked[sAskedCount] = name;
  return reinterpret_cast<void *>(static_cast<std::uintptr_t>(0x1000 + 16 * sAskedCount++));
}

void *Addr(const std::string &name) {
  for (int i = 0; i < sAskedCount; i++)
    if (sAsked[i] == name) return reinterpret_cast<void *>(static_cast<std::uintptr_t>(0x1000 + 16 * i));
  return nullptr;
}

template <typename F> void *AsVoid(F f) { return reinterpret_cast<void *>(f); }

void Load(const char *missing, const char **result) {
  sMissing = missing;
  sAskedCount = 0;
  *result = GlLoad(FakeResolve);
}

TEST(GlLoader, EveryEntryPointTakesTheAddressOfItsOwnName) {
  const char *missing = "";
  Load(nullptr, &missing);
  EXPECT_EQ(missing, nullptr);
#define CHECK_ONE(ret, name, params) EXPECT_EQ(AsVoid(glfn::name), Addr(#name)) << #name;
  GL_FUNCTIONS(CHECK_ONE)
#undef CHECK_ONE
  Load("glActiveTexture", &missing); // leaves nothing set: no fake address outlives the test
}

TEST(GlLoader, AMissingFunctionIsNamedAndNoneStaysSet) {
  // The first, one in the middle and the last of the list.
  for (const char *name : {"glActiveTexture", "glGetStringi", "glViewport"}) {
    const char *missing = nullptr;
    Load(name, &missing);
    ASSERT_NE(missing, nullptr) << name;
    EXPECT_STREQ(missing, name);
#define CHECK_NULL(ret, fn, params) EXPECT_EQ(AsVoid(glfn::fn), nullptr) << name << " missing, " #fn " set";
    GL_FUNCTIONS(CHECK_NULL)
#undef CHECK_NULL
  }
}

} // namespace
