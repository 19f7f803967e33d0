// The remote-settings service: values by key fetched from a server, and its two notifications.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class RemoteSettings {
 public:
  /// New values arrived.
  using UpdatedHandler = std::function<void()>;
  /// A fetch ended: whether values came from the server, whether any changed, and the server's
  /// HTTP status (200 when it answered).
  using CompletedHandler =
      std::function<void(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse)>;

  virtual ~RemoteSettings() = default;

  virtual int getInt(std::string_view key, int defaultValue) const = 0;
  virtual float getFloat(std::string_view key, float defaultValue) const = 0;
  virtual bool getBool(std::string_view key, bool defaultValue) const = 0;
  virtual std::string getString(std::string_view key, std::string_view defaultValue) const = 0;

  /// Handlers for the notifications, called on the main thread; an empty one unsubscribes.
  void setUpdatedHandler(UpdatedHandler handler) { m_updated = std::move(handler); }
  void setCompletedHandler(CompletedHandler handler) { m_completed = std::move(handler); }

 protected:
  void notifyUpdated() const {
    if (m_updated) {
      m_updated();
    }
  }
  void notifyCompleted(bool fromServer, bool changed, int response) const {
    if (m_completed) {
      m_completed(fromServer, changed, response);
    }
  }

 private:
  UpdatedHandler m_updated;
  CompletedHandler m_completed;
};

}  // namespace engine
