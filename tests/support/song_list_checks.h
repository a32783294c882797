#pragma once

#include <gtest/gtest.h>

#include <string>

#include "audio/sound_player.h"

// The song-list contract that the AdLib and C64 music players share, checked on a player that holds
// three songs (the last titled `lastTitle`) and the win piece "Victory".
inline void ExpectSongListControl(SongListPlayer& music, const std::string& lastTitle) {
  EXPECT_EQ(music.SongCount(), 3);
  EXPECT_TRUE(music.HasWinPiece());
  music.SelectSong(-1);
  EXPECT_EQ(music.CurrentSong(), 2);
  EXPECT_EQ(music.SongTitle(), lastTitle);
  music.SelectSong(4);
  EXPECT_EQ(music.CurrentSong(), 1);
  music.PlayWinPiece();
  EXPECT_EQ(music.SongTitle(), "Victory");
  // After the win piece the next Play starts the first song.
  music.Play();
  EXPECT_EQ(music.CurrentSong(), 0);
  music.Pause();
  EXPECT_TRUE(music.IsPaused());
  music.Resume();
  EXPECT_FALSE(music.IsPaused());
  music.Stop();
  EXPECT_FALSE(music.IsPaused());
}
