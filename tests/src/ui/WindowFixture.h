#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/runtime/Time.h"
#include "support/GameFixture.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"
#include "ui/util/Util.h"

namespace island::window_test {

// Every hook of every test window, in call order: "PopA.OnOpen".
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// A window that records its hooks.
template <class T>
class RecordingWindow : public BaseWindowWrapper<T> {
  public:
    bool foundCloseArea = false;  // InitCtrl saw the close area (made before it)

    void InitCtrl() override {
        Note("InitCtrl");
        foundCloseArea = Util::GetChildControl<engine::Transform>(this, "EmptyClose") != nullptr;
    }
    void OnPreOpen() override { Note("OnPreOpen"); }
    void OnOpen() override { Note("OnOpen"); }
    void OnPreClose() override { Note("OnPreClose"); }
    void OnClose() override {
        BaseWindow::OnClose();
        Note("OnClose");
    }
    void InitMsg() override { Note("InitMsg"); }
    void ClearMsg() override { Note("ClearMsg"); }
    void InitBtn() override { Note("InitBtn"); }
    void CloseWindow() override {
        Note("CloseWindow");
        BaseWindow::CloseWindow();
    }
    void OnCover() override {
        Note("OnCover");
        BaseWindow::OnCover();
    }
    void OnRecover() override {
        Note("OnRecover");
        BaseWindow::OnRecover();
    }

  private:
    void Note(const char* hook) { Calls().push_back(this->WindowName() + "." + hook); }
};

class MainWin : public RecordingWindow<MainWin> {};
class PopA : public RecordingWindow<PopA> {};
class PopB : public RecordingWindow<PopB> {};
class PopC : public RecordingWindow<PopC> {};

// Small test windows on the game's UI root, mask and close area: each test
// writes the templates it needs (a full-screen window with a centred
// content box) with the settings it tests.
class WindowTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        const std::filesystem::path game = ISLAND_RESOURCE_DIR;
        for (const char* folder : {"ui/Prefab", "Prefab/UI"}) {
            std::filesystem::create_directories(root.Path() / folder);
            std::filesystem::copy(game / folder, root.Path() / folder,
                                  std::filesystem::copy_options::recursive);
        }
        Calls().clear();
        GameTest::SetUp();
        auto& registry = Eng().Registry();
        registry.Register<MainWin>("MainWin");
        registry.Register<PopA>("PopA");
        registry.Register<PopB>("PopB");
        registry.Register<PopC>("PopC");
        ASSERT_NE(UIRootTwoD::EnsureInScene(), nullptr);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.f);
        GameTest::TearDown();
    }
    std::filesystem::path ResourceRoot() const override { return root.Path(); }

    // ui/Win_<name>.json carrying the window class `name` and a WindowInfo
    // with `info` (a JSON object's members, "" for the defaults).
    void WriteWindow(const std::string& name, const std::string& info,
                     const std::string& windowClass = "") {
        const std::string cls = windowClass.empty() ? name : windowClass;
        std::string components =
            "{\"type\": \"WindowInfo\"" + (info.empty() ? std::string() : ", " + info) + "}";
        if (cls != "-")
            components = "{\"type\": \"" + cls + "\"}, " + components;
        std::ofstream(root.Path() / "ui" / ("Win_" + name + ".json")) << R"({
  "name": ")" + name + R"(",
  "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [)" + components + R"(],
  "children": [
    {"name": "Content",
     "transform": {"type": "RectTransform", "sizeDelta": [300, 300]},
     "components": [{"type": "Image"}]}
  ]
})";
    }

    static WindowMgr& Mgr() { return WindowMgr::Instance(); }
    static std::vector<std::string>& Log() { return Calls(); }
    // The calls since the last Take, then forgets them.
    static std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(Calls());
        return taken;
    }
    static bool Visible(const BaseWindow* w) { return w && w->gameObject().ActiveInHierarchy(); }
    void RunFor(double seconds) { Driver().RunFor(seconds); }

    testing_support::TempDir root;
};

}  // namespace island::window_test
