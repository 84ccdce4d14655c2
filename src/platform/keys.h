#pragma once
// The keys the window's handlers act on, as the front end hands them over, so the front end
// and the logic agree on them without the front end reaching into the logic.

namespace keybook {

// Windows virtual-key codes, as the key handlers receive them.
namespace key {
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
inline constexpr int kPageUp = 33;
inline constexpr int kPageDown = 34;
inline constexpr int kInsert = 45;
inline constexpr int kF1 = 112;
inline constexpr int kF9 = 120;
inline constexpr int kF10 = 121;
inline constexpr int kF12 = 123;
}  // namespace key

}  // namespace keybook
