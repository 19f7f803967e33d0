// The analytics event names and common parameter keys.
#pragma once

// Gathers the analytics strings as compile-time constants, so that code using them shares one
// spelling and needs no instance. The text is what a user of a constant passes on: editing it
// changes the key, while renaming the constant does not.
struct NameManager {
  // The one constant whose name differs from its text, by case.
  static constexpr const char* LEVEL = "Level";
  static constexpr const char* PassLevel = "PassLevel";
  static constexpr const char* CurLevelPlan = "CurLevelPlan";
  static constexpr const char* GetBannerCount = "GetBannerCount";
  static constexpr const char* GetEnterCount = "GetEnterCount";
  static constexpr const char* GetVideoCount = "GetVideoCount";
  static constexpr const char* PlayBannerCount = "PlayBannerCount";
  static constexpr const char* PlayEnterCount = "PlayEnterCount";
  static constexpr const char* PlayVideoCount = "PlayVideoCount";
  static constexpr const char* PlayVideoPos = "PlayVideoPos";
  static constexpr const char* Continue = "Continue";
  static constexpr const char* ContinueSuccess = "ContinueSuccess";
  static constexpr const char* Share = "Share";
  static constexpr const char* ShareSussece = "ShareSussece";
  static constexpr const char* Comment = "Comment";
  static constexpr const char* NotComment = "NotComment";
  static constexpr const char* SelectBall = "SelectBall";
};
