// Which contact messages arrive: only on components that handle them, no stay while both sides
// sleep (and no exit either: a sleeping pile still touches), enter and exit around it.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace {

using namespace eng;

struct Counts {
    int enter = 0, stay = 0, exit = 0;
};

class Listener : public Component {
public:
    Counts trigger, collision;
    void OnTriggerEnter(Collider&) override { ++trigger.enter; }
    void OnTriggerStay(Collider&) override { ++trigger.stay; }
    void OnTriggerExit(Collider&) override { ++trigger.exit; }
    void OnCollisionEnter(const Collision&) override { ++collision.enter; }
    void OnCollisionStay(const Collision&) override { ++collision.stay; }
    void OnCollisionExit(const Collision&) override { ++collision.exit; }
};

// Handles nothing: after the first message of a kind it is not asked again.
class Bystander : public Component {};

struct Case {
    const char* name;
    bool handler;   // the box carries a Listener (else only a Bystander)
    bool asleep;    // the box is left to fall asleep where it lies
    bool trigger;   // the ground is a trigger volume the box rests inside, instead of a floor
    bool stays;     // stay messages arrive once the box lies still
};

class ContactMessages : public ::testing::TestWithParam<Case> {
protected:
    ContactMessages() : engine_(Options()) { InstallHeadlessModules(engine_); }
    ~ContactMessages() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    EngineOptions Options() {
        dir_ = std::filesystem::temp_directory_path() /
               ("garmora_contacts_" + std::to_string(std::random_device{}()) + std::to_string(std::random_device{}()));
        EngineOptions o;
        o.dataDir = dir_;
        o.fixedDeltaTime = 0.02f;
        return o;
    }
    GameObject* Box(const char* name, const Vec3& pos, const Vec3& size, bool trigger = false) {
        GameObject* go = engine_.CreateObject(name);
        go->transform()->setPosition(pos);
        auto* c = go->AddComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        return go;
    }
    void Steps(int n, Rigidbody* keepAwake = nullptr) {
        for (int i = 0; i < n; ++i) {
            if (keepAwake) keepAwake->WakeUp();
            engine_.Step(0.02f);
        }
    }

    std::filesystem::path dir_;
    Engine engine_;
};

TEST_P(ContactMessages, ArriveAsThePlatformSends) {
    const Case& c = GetParam();
    // A floor to rest on; with a trigger case also a volume round the resting place.
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* floorLog = floor->AddComponent<Listener>();
    Listener* zoneLog = nullptr;
    if (c.trigger) zoneLog = Box("Zone", {0, 1, 0}, {4, 2, 4}, true)->AddComponent<Listener>();
    GameObject* box = Box("Box", {0, 0.3f, 0}, {0.5f, 0.5f, 0.5f});
    auto* body = box->AddComponent<Rigidbody>();
    Listener* boxLog = c.handler ? box->AddComponent<Listener>() : nullptr;
    auto* bystander = box->AddComponent<Bystander>();

    Steps(250, c.asleep ? nullptr : body);
    ASSERT_EQ(body->IsSleeping(), c.asleep) << c.name;
    Counts& seen = c.trigger ? zoneLog->trigger : floorLog->collision;
    EXPECT_EQ(seen.enter, 1) << c.name;
    if (boxLog) {
        EXPECT_EQ((c.trigger ? boxLog->trigger : boxLog->collision).enter, 1) << c.name;
    }
    // The component without handlers was asked once and is asked no more.
    EXPECT_FALSE(bystander->MayHandle(c.trigger ? Component::kTriggerEnterMessage : Component::kCollisionEnterMessage))
        << c.name;

    const int staysBefore = seen.stay;
    Steps(50, c.asleep ? nullptr : body);
    EXPECT_EQ(seen.stay - staysBefore > 0, c.stays) << c.name;
    EXPECT_EQ(seen.exit, 0) << c.name << ": lying still is still touching";

    // Lifted away (which wakes it), the pair ends on both sides.
    body->setIsKinematic(true);
    box->transform()->setPosition({0, 8, 0});
    Steps(3);
    EXPECT_EQ(seen.exit, 1) << c.name;
    if (boxLog) {
        EXPECT_EQ((c.trigger ? boxLog->trigger : boxLog->collision).exit, 1) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(, ContactMessages,
                         ::testing::Values(Case{"awake on the floor", true, false, false, true},
                                           Case{"asleep on the floor", true, true, false, false},
                                           Case{"awake in a trigger", true, false, true, true},
                                           Case{"asleep in a trigger", true, true, true, false},
                                           Case{"no handler on the box, asleep", false, true, false, false},
                                           Case{"no handler on the box, awake", false, false, true, true}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
