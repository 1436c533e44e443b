#pragma once

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <mutex>
#include <string>

// A component base with one instance: Instance finds the first T in the loaded scenes or makes one on an object
// kept across scene loads. Once an instance has been destroyed none is made again.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        const std::string& typeName = engine::TypeRegistry::Get<T>().name;
        if (applicationIsQuitting) {
            engine::Log::Warning("[Singleton] Instance '" + typeName +
                                 "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(_lock);
        if (!_instance) {
            const std::vector<T*> found = engine::FindObjectsOfType<T>();
            if (!found.empty()) _instance = found.front();
            if (found.size() > 1) {
                engine::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopenning the scene might fix it.");
                return _instance.Get();
            }
            if (!_instance) {
                engine::Node* node = engine::Node::Create(typeName + " (Singleton)");
                _instance = node->AddComponent<T>();
                engine::KeepAcrossLoads(node);
                engine::Log::Info("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                                  node->Name() + "' was created and is kept across scene loads.");
            } else {
                engine::Log::Info("[Singleton] Using instance already created: " + _instance->GetNode()->Name());
            }
        }
        return _instance.Get();
    }

    // Back to the state before the first instance, for tests.
    static void ResetForTests() {
        _instance.Reset();
        applicationIsQuitting = false;
    }

    // A derived type that handles OnDestroy itself calls this one too.
    void OnDestroy() override { applicationIsQuitting = true; }

private:
    static inline engine::Ref<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
};
