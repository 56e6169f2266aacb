#pragma once

#include "synth.h"

#include <string>

namespace sound_gen {

/// Encodes a sound as Ogg Vorbis at kSampleRate through libvorbisenc (variable bit rate at quality 0..1). The
/// stream's sample count equals the sound's frame count, so a loop decodes to exactly its length. False with a
/// message on failure.
bool WriteOgg(const std::string& path, const Sound& sound, float quality, std::string& error);
/// Decodes an Ogg Vorbis file into floats. False with a message for a missing or malformed file.
bool ReadOgg(const std::string& path, Sound& sound, int& sampleRate, std::string& error);

} // namespace sound_gen
