// Receives the native share code's result messages ("ShareSuc", "ShareFail", one text argument
// each) on its scene object, and keeps the origin of the share in progress.
#pragma once

#include "engine/core/Component.h"
#include "engine/native/MessageReceiver.h"
#include "services/ShareType.h"


class CallbackHandler : public engine::ComponentOf<CallbackHandler>, public engine::MessageReceiver {
 public:
  /// The origin of the last share started in this run of the game (None until one starts), kept
  /// by the running engine. A second share started before the first reports back overwrites it.
  static ShareType shareType();
  static void setShareType(ShareType type);

  bool onMessage(std::string_view method, std::string_view argument) override;
  /// A successful share: the analytics event by its origin, and for a continue the resumed attempt.
  void ShareSuc(std::string_view context);
  /// A failed or cancelled share: nothing changes.
  void ShareFail(std::string_view context);
};
