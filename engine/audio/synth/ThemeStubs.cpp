/*
 * Each theme here is the whole 8-bit song with only its tempo replaced.
 */
#include "engine/audio/synth/Themes.h"
namespace zorblent::synth {
Song Theme16Bit() { Song s = Theme8Bit(); s.bpm = 135; return s; }
Song Theme32Bit() { Song s = Theme8Bit(); s.bpm = 144; return s; }
Song Theme64Bit() { Song s = Theme8Bit(); s.bpm = 156; return s; }
Song Theme128Bit() { Song s = Theme8Bit(); s.bpm = 175; return s; }
}
