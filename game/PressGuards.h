// How long a screen ignores some of its presses after it appears, on the state clock
// (m_stateTimer, which restarts with every change of state): a tap or key that finished the
// screen before would otherwise land on the new one at once.
#pragma once

namespace zorblent {

// The back button shared by the language menu, the stage select, the credits and the options.
inline constexpr float kBackPressGuardSeconds = 0.1f;
// The welcome screen's start, the game-over retry and next buttons, the review prompt's later and no.
inline constexpr float kPressGuardSeconds = 0.2f;
// The screens with a text to read: the tip's start button, and the confirm keys on the tip and
// the congratulations.
inline constexpr float kReadPressGuardSeconds = 0.5f;

}  // namespace zorblent
