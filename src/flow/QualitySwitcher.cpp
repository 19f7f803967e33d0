// The frame-rate quality test and the score reset at start.
#include "flow/QualitySwitcher.h"

#include "engine/core/Engine.h"
#include "state/GlobalDataCenter.h"
#include "ui/UIController.h"

#include <cmath>
#include <limits>

int QualitySwitcher::CalcFPS() const {
  const float dt = engine().time().deltaTime();
  if (dt <= 0.0f) {
    return std::numeric_limits<int>::max();  // no time passed: as fast as can be
  }
  // In 32-bit floats, as the frame time is kept: a 0.05 s frame reads 20, not 19.999.
  const float fps = std::floor(1.0f / dt);
  return fps >= 2.0e9f ? std::numeric_limits<int>::max() : static_cast<int>(fps);
}

void QualitySwitcher::awake() { GlobalDataCenter::Instance().setScores(0); }

void QualitySwitcher::start() {
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  if (data.GetParamInt(kProbedKey, 0) == 0) {
    debugOut("quality_test // START");
    invokeRepeating("proc", m_delayTime, kSampleInterval, &QualitySwitcher::proc);
    m_startTime = engine().time().time() + m_delayTime;
  }
  // Written before any sample, so a test cut short by quitting is never repeated.
  data.SetParam(kProbedKey, 1);
}

void QualitySwitcher::proc() {
  const int fps = CalcFPS();
  if (fps < m_minFPS) {
    ++m_counterMins;
    debugOut("min FPS " + std::to_string(fps));
    if (m_counterMins >= m_numMinimals) {
      engine::Graphics& g = engine().graphics();
      g.setQualityLevel(g.qualityLevel() - 1);
      cancelInvoke("proc");
      debugOut("change Quality LevelConfig");
      debugOut("dev_model " + g.deviceModel() + " / dev_name " + g.deviceName());
    }
  }
  if (engine().time().time() - m_startTime > m_analyzeTime) {
    cancelInvoke("proc");
  }
}

void QualitySwitcher::debugOut(const std::string& line) const {
  if (UIController* ui = UIController::Instance()) {
    ui->DebugOut(line);
  }
}
