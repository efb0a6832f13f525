// The names of the named bindings that the game's contexts share.
#pragma once

namespace Harrowdel::BindKeys {

// Holds the string keys of named bindings in one place; a key's text can differ from its constant,
// as Start holds "StartPromise" and Graveyard "~Graveyard", so code that writes the text itself
// must copy the value, not the constant's name.
inline constexpr const char* Initial = "Initial";
inline constexpr const char* StunParticles = "StunParticles";
inline constexpr const char* Graveyard = "~Graveyard";
inline constexpr const char* HighlighterDim = "HighlighterDim";
inline constexpr const char* Start = "StartPromise";
inline constexpr const char* Default = "Default";
inline constexpr const char* Tile = "Tile";
inline constexpr const char* Facebook = "Facebook";
inline constexpr const char* Loading = "Loading";
inline constexpr const char* Level = "Level";
inline constexpr const char* Splash = "Splash";
inline constexpr const char* Day = "Day";
inline constexpr const char* Week = "Week";
inline constexpr const char* Tournament = "Tournament";

}  // namespace Harrowdel::BindKeys
