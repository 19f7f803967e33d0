// The only way to the persistent store: the game's level, scores, switches and counters.
// (Interface fixed for the game flow; the store behind it is being built.)
#pragma once

#include <string>

class GlobalDataCenter {
 public:
  static GlobalDataCenter& Instance();

  int level() const { return m_level; }
  void setLevel(int v) { m_level = v; }
  int scores() const { return m_scores; }
  void setScores(int v) { m_scores = v; }
  int bestScores() const { return m_bestScores; }
  /// Stores `v` only when it is larger than the best score so far.
  void setBestScores(int v) {
    if (v > m_bestScores) {
      m_bestScores = v;
    }
  }
  bool muteVibro() const { return m_muteVibro; }
  void setMuteVibro(bool v) { m_muteVibro = v; }
  bool muteSFX() const { return m_muteSFX; }
  void setMuteSFX(bool v) { m_muteSFX = v; }
  int FirstGame() const { return m_firstGame; }
  void setFirstGame(int v) { m_firstGame = v; }

 private:
  int m_level = 1;
  int m_scores = 0;
  int m_bestScores = 0;
  bool m_muteVibro = false;
  bool m_muteSFX = false;
  int m_firstGame = 0;
};
