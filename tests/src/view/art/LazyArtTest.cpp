#include <string>

#include <gtest/gtest.h>

#include "view/art/ArtLibrary.h"

namespace island::art {
namespace {

// The library lists every model without building one; reading an entry
// builds its model once, and the name it was listed under is the one the
// model gives its own mesh (an alias keeps its model's).
TEST(LazyArtTest, ModelsAreBuiltWhenFirstReadUnderTheNamesTheyGiveThemselves) {
    const ArtLibrary lib = ArtLibrary::Build();
    ASSERT_FALSE(lib.Entries().empty());
    for (const ArtEntry& e : lib.Entries())
        EXPECT_FALSE(e.mesh.Built()) << e.name;
    for (const ArtEntry& e : lib.Entries()) {
        SCOPED_TRACE(e.name);
        const engine::Mesh* first = e.mesh.get();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(e.mesh.Built());
        EXPECT_EQ(e.mesh.get(), first) << "built once";
        if (e.name != "Art/Fish") {
            EXPECT_EQ(first->name, e.name);
        }
    }
    EXPECT_EQ(lib.Find("Art/Fish")->mesh.get(), lib.Find("Art/Fish_zebrasoma")->mesh.get());
}

TEST(LazyArtTest, CopiesOfAnEntryShareTheOneModel) {
    const ArtLibrary lib = ArtLibrary::Build();
    const ArtEntry copy = *lib.Find("Art/Boat");
    EXPECT_EQ(copy.mesh.get(), lib.Find("Art/Boat")->mesh.get());
    EXPECT_TRUE(lib.Find("Art/Boat")->mesh.Built());
    EXPECT_FALSE(lib.Find("Art/RowBoat")->mesh.Built());
}

}  // namespace
}  // namespace island::art
