#pragma once

namespace engine {
class GameObject;
}

namespace pinfolk {

// The scene's sound bank: an object "GameSounds" whose children hold the audio sources of every slot,
// with the clips of the synthesised SoundBank. Groups get small pools so that overlapping sounds do not
// cut each other off.
engine::GameObject* BuildGameSounds();

// Registers the music template "Music/Music": the looping music source and its GameMusic.
void RegisterMusicTemplate();

} // namespace pinfolk
