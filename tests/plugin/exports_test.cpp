// The describing entry points as the host calls them: through the built library, opened
// with dlopen, writing into buffers the test owns and watches beyond the bounds.
#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using NameFn = int (*)(wchar_t*, int);
using IntFn = int (*)(int*);
using MenuFn = int (*)(int, wchar_t*, int);
using ToolbarFn = int (*)(int, wchar_t*, int, wchar_t*, int, void*, unsigned);

// One header line, 371 colour lines and 32 pixel rows make 404 pointers, or 3232 bytes with 8-byte
// pointers.
const size_t kIconTableBytes = 404 * sizeof(const char*);
// No expected text contains this character, so a position that still holds it was not written.
const wchar_t kUntouched = L'#';
const unsigned char kUntouchedByte = 0xA5;
// Larger than the highest capacity tried, 20, so at least four characters stay behind the bound to
// reveal an overrun.
const int kBufferSize = 24;

class PluginExports : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // RTLD_NOW resolves every function symbol here, so an unresolved one fails the opening
        // rather than a later call. The handle is shared by all tests of the suite.
        handle_ = dlopen(QV_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
    }
    static void TearDownTestSuite()
    {
        if (handle_ != nullptr)
            dlclose(handle_);
        handle_ = nullptr;
    }

    // Fn must match the exported function's real signature, since the cast cannot check it. A
    // fatal assertion cannot be used in a function that returns a value, so a missing symbol gives
    // null and each test asserts its pointers before calling them.
    template <class Fn>
    static Fn Export(const char* name)
    {
        void* symbol = dlsym(handle_, name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<Fn>(symbol);
    }

    static void* handle_;
};

void* PluginExports::handle_ = nullptr;

// What a buffer of kBufferSize characters holds after a bounded copy of text with the
// given capacity into a buffer that was filled with kUntouched.
std::wstring AfterCopy(const std::wstring& text, int capacity)
{
    std::wstring expected(kBufferSize, kUntouched);
    // Capacity must not exceed kBufferSize. For "Print protocol", 14 characters long, capacity 3
    // gives "Pri" and 14 the whole text, both without a terminator; 16 adds two zeros, and the
    // rest stays '#'.
    for (int i = 0; i < capacity; ++i)
        expected[i] = i < static_cast<int>(text.size()) ? text[i] : L'\0';
    return expected;
}

std::wstring Untouched()
{
    return std::wstring(kBufferSize, kUntouched);
}

TEST_F(PluginExports, TextsAreCopiedToExactlyTheCapacity)
{
    auto name = Export<NameFn>("qv_get_module_name");
    auto menu = Export<MenuFn>("qv_get_menu_item");
    auto toolbar = Export<ToolbarFn>("qv_get_toolbar_item");
    ASSERT_TRUE(name && menu && toolbar);

    // capacity below, at and above each text's length, nothing, and a negative one
    for (int capacity : {0, 3, 5, 10, 14, 16, 20, -1}) {
        SCOPED_TRACE("capacity " + std::to_string(capacity));
        // A negative capacity must write nothing, just like zero.
        const int written = capacity < 0 ? 0 : capacity;
        std::wstring buffer = Untouched();
        EXPECT_EQ(name(buffer.data(), capacity), 0);
        EXPECT_EQ(buffer, AfterCopy(L"VuVuvuvizo", written));

        buffer = Untouched();
        EXPECT_EQ(menu(0, buffer.data(), capacity), 0);
        EXPECT_EQ(buffer, AfterCopy(L"Print protocol", written));

        std::wstring caption = Untouched();
        std::wstring hint = Untouched();
        // A null icon buffer with size 0 asks for the texts alone.
        EXPECT_EQ(toolbar(0, caption.data(), capacity, hint.data(), capacity, nullptr, 0), 0);
        EXPECT_EQ(caption, AfterCopy(L"Print", written));
        EXPECT_EQ(hint, AfterCopy(L"Print protocol", written));
    }
}

TEST_F(PluginExports, VersionAndModuleInfo)
{
    auto version = Export<IntFn>("qv_get_module_version");
    auto info = Export<IntFn>("qv_get_module_info");
    ASSERT_TRUE(version && info);
    int value = 0;
    EXPECT_EQ(version(&value), 0);
    EXPECT_EQ(value, 257);
    value = 0;
    EXPECT_EQ(info(&value), 0);
    EXPECT_EQ(value, 12);
}

TEST_F(PluginExports, OnlyItemZeroExists)
{
    auto menu = Export<MenuFn>("qv_get_menu_item");
    auto toolbar = Export<ToolbarFn>("qv_get_toolbar_item");
    ASSERT_TRUE(menu && toolbar);
    for (int index : {1, -1, 2}) {
        SCOPED_TRACE("index " + std::to_string(index));
        std::wstring buffer = Untouched();
        EXPECT_EQ(menu(index, buffer.data(), kBufferSize), -1);
        EXPECT_EQ(buffer, Untouched());

        std::wstring caption = Untouched();
        std::wstring hint = Untouched();
        // The buffer is larger than the whole table, so a refused index cannot be mistaken for a
        // size that is too small.
        std::vector<unsigned char> icon(kIconTableBytes + 64, kUntouchedByte);
        EXPECT_EQ(toolbar(index, caption.data(), kBufferSize, hint.data(), kBufferSize,
                          icon.data(), static_cast<unsigned>(icon.size())),
                  -1);
        EXPECT_EQ(caption, Untouched());
        EXPECT_EQ(hint, Untouched());
        EXPECT_EQ(icon, std::vector<unsigned char>(icon.size(), kUntouchedByte));
    }
}

TEST_F(PluginExports, IconTableIsCopiedUpToTheGivenSize)
{
    auto toolbar = Export<ToolbarFn>("qv_get_toolbar_item");
    ASSERT_TRUE(toolbar);
    // Starting from null pointers lets the loop below find any slot the call left unfilled.
    std::vector<const char*> table(404, nullptr);
    ASSERT_EQ(toolbar(0, nullptr, 0, nullptr, 0, table.data(),
                      static_cast<unsigned>(kIconTableBytes)),
              0);
    // The size holds only for 8-byte pointers: 404 * 8 = 3232.
    ASSERT_EQ(kIconTableBytes, 3232u);
    for (const char* line : table)
        ASSERT_NE(line, nullptr);
    EXPECT_STREQ(table[0], "32 32 371 2");
    EXPECT_STREQ(table[1], "Qt c None");
    // A pixel row is 32 pixels of two characters each.
    EXPECT_EQ(std::strlen(table[403]), 64u);

    // Sizes count bytes, not pointers: 100 ends halfway through the thirteenth pointer, as 12 * 8
    // = 96. The last two sizes exceed even the test's buffer of 3488 bytes, so the call must stop
    // at the table's end to stay inside it.
    for (size_t size : {size_t{0}, size_t{1}, size_t{100}, kIconTableBytes - 1, kIconTableBytes,
                        kIconTableBytes + 1, size_t{4096}, size_t{0xFFFFFFFFu}}) {
        SCOPED_TRACE("size " + std::to_string(size));
        std::vector<unsigned char> buffer(kIconTableBytes + 256, kUntouchedByte);
        ASSERT_EQ(toolbar(0, nullptr, 0, nullptr, 0, buffer.data(), static_cast<unsigned>(size)),
                  0);
        const size_t copied = std::min(size, kIconTableBytes);
        // This compares the pointers themselves, not the strings, so every call has to hand out
        // the same addresses.
        EXPECT_EQ(std::memcmp(buffer.data(), table.data(), copied), 0);
        for (size_t i = copied; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], kUntouchedByte) << "byte " << i;
    }
}

}  // namespace
