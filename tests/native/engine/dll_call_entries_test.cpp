/*
 * Tests packaged_dll_calls, which cuts an image buffer and a settings buffer at the same marker
 * and pairs the nth image piece with the nth settings piece. An image piece is a head ending in
 * DLLparam_end followed by the image bytes. A settings piece holds the function name between the
 * DLLname markers and the parameter text between the DLLparam markers. Missing pieces or markers
 * give empty fields instead of errors.
 */
#include <gtest/gtest.h>

#include "engine/dll_call_entries.h"

namespace dll_call_entries_test {

const Text marker = "\xc4\xab\xc0\xf9" "DLL" "\xb7\xd6\xb8\xee\xb1\xea\xbc\xc7";  // 墨砾DLL分割标记

Bytes b(const Text& text) { return to_bytes(text); }
// The head text before the end marker is arbitrary; everything after it is taken as the image.
Text image_piece(const Text& image) { return "head DLLparam_end" + image; }
Text settings_piece(const Text& name, const Text& parameters) {
  return "DLLname" + name + "DLLname_end\r\nDLLparam" + parameters + "DLLparam_end\r\n";
}
Text image_of(const PackagedDllCall& call) { return Text(call.dll_image.begin(), call.dll_image.end()); }

// The third settings piece has no image to pair with and is dropped.
TEST(PackagedDllCalls, PairsThePiecesByNumberInFileOrder) {
  const Text images = image_piece("MZ one") + marker + image_piece("MZ two");
  const Text settings = settings_piece("first", "a") + marker + settings_piece("second", "b") + marker +
                        settings_piece("spare", "c");
  const std::vector<PackagedDllCall> calls = packaged_dll_calls(b(images), b(settings));
  ASSERT_EQ(calls.size(), 2u);  // the images decide the number of calls
  EXPECT_EQ(image_of(calls[0]), "MZ one");
  EXPECT_EQ(calls[0].function_name, "first");
  EXPECT_EQ(calls[0].parameter_text, "a");
  EXPECT_EQ(image_of(calls[1]), "MZ two");
  EXPECT_EQ(calls[1].function_name, "second");
  EXPECT_EQ(calls[1].parameter_text, "b");
}

TEST(PackagedDllCalls, ImageIsEverythingAfterTheFirstHeadEnd) {
  // A DLL image may hold the head's end marker itself; only the first one ends the head.
  const Text image("MZ\0\0DLLparam_end\x01", 17);
  const auto calls = packaged_dll_calls(b(image_piece(image)), b(settings_piece("f", "")));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(image_of(calls[0]), image);
}

TEST(PackagedDllCalls, EmptyPiecesOfTheMarkerLayout) {
  // A leading marker gives an empty first piece, a trailing one no last piece.
  const Text images = marker + image_piece("MZ") + marker;
  const Text settings = settings_piece("unused", "") + marker + settings_piece("f", "") + marker;
  const auto calls = packaged_dll_calls(b(images), b(settings));
  // The leading marker adds an empty first image, so MZ pairs with the second settings piece, f;
  // the trailing marker adds no third call.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].dll_image.empty());
  EXPECT_EQ(image_of(calls[1]), "MZ");
  EXPECT_EQ(calls[1].function_name, "f");
}

TEST(PackagedDllCalls, MissingPartsReadAsEmpty) {
  struct Case {
    const char* what;
    Text images, settings;
    Text image, name, parameters;
  };
  // Each row builds one image and expects one call; in the last row the name and the parameters
  // end at the first zero byte, so "f\0g" gives "f".
  const Case cases[] = {
      {"no settings piece for the image", image_piece("MZ"), "", "MZ", "", ""},
      {"settings file without markers", image_piece("MZ"), "garbage", "MZ", "", ""},
      {"image piece without its head end", "MZ only", settings_piece("f", "p"), "", "f", "p"},
      {"name without its end marker", image_piece("MZ"), "DLLnamef DLLparamxDLLparam_end", "MZ", "", "x"},
      {"parameters without their start", image_piece("MZ"), "DLLnamefDLLname_end DLLparam_end", "MZ", "f", ""},
      {"empty parameters", image_piece("MZ"), settings_piece("f", ""), "MZ", "f", ""},
      {"text ends at a zero byte", image_piece("MZ"), settings_piece(Text("f\0g", 3), Text("p\0q", 3)), "MZ", "f", "p"},
  };
  for (const Case& c : cases) {
    const auto calls = packaged_dll_calls(b(c.images), b(c.settings));
    ASSERT_EQ(calls.size(), 1u) << c.what;
    EXPECT_EQ(image_of(calls[0]), c.image) << c.what;
    EXPECT_EQ(calls[0].function_name, c.name) << c.what;
    EXPECT_EQ(calls[0].parameter_text, c.parameters) << c.what;
  }
}

TEST(PackagedDllCalls, NoImagesNoCalls) {
  // An empty image buffer has no piece at all, so the settings alone produce no call.
  EXPECT_TRUE(packaged_dll_calls({}, b(settings_piece("f", ""))).empty());
}

}  // namespace
