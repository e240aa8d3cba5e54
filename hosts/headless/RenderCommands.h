// zorblent-sim's commands that write what the game plays into WAV files, so it can be listened to
// and measured:
//   zorblent-sim --render-music STAGE FILE.wav   STAGE: "8-BIT", "Easy", "musicEasy" or 0..4
//   zorblent-sim --render-sound NAME FILE.wav    NAME: "uiAccept" or "soundUIAccept", ...
// Each prints one JSON line with the clip's length, peak, loudness and the time taken to make it.
#pragma once

namespace zorblent {

bool IsRenderCommand(int argc, char** argv);
// Returns the process's exit status: 0 when written, 2 for bad arguments, 1 when writing failed.
int RunRenderCommand(int argc, char** argv);

}  // namespace zorblent
