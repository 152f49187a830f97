// A behaviour that writes every lifecycle call it gets, as "id.Call", into a shared list.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"

namespace runtime_test {

class Recorder : public engine::Behaviour {
 public:
  Recorder() = default;
  Recorder(std::vector<std::string>* calls, std::string id) : calls(calls), id(std::move(id)) {}
  std::vector<std::string>* calls = nullptr;
  std::string id;
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const char* what) {
    if (calls) calls->push_back(id + "." + what);
  }
};

}  // namespace runtime_test
