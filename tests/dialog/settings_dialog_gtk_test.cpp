// The GTK "Settings" dialog under Xvfb: focus and keys as a keyboard user
// meets them, closing, and the device list refilling the resolutions. Each
// test queues a script of steps on the GLib main loop, then runs the dialog;
// the steps act on the dialog's widgets, found by name, while it is open.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/settings_dialog.h"
#include "audio/output_methods_linux.h"
#include "tests/dialog/screen_fixture.h"
#include "tests/support/message_capture.h"
#include "tests/support/temp_dir.h"

namespace {

typedef std::function<void(GtkWidget* dialog)> Step;

struct Script {
  std::vector<Step> steps;
  size_t next = 0;
  bool timedOut = false;
  bool settled = false;  // the dialog was on screen one tick before the first step
  int ticks = 0;
};

GtkWidget* openDialog() {
  GtkWidget* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next) {
    GtkWindow* window = GTK_WINDOW(w->data);
    const char* title = gtk_window_get_title(window);
    if (title && std::string(title) == "Settings" && gtk_widget_get_mapped(GTK_WIDGET(window)))
      found = GTK_WIDGET(window);
  }
  g_list_free(windows);
  return found;
}

GtkWidget* findNamed(GtkWidget* root, const char* name) {
  if (std::string(gtk_widget_get_name(root)) == name) return root;
  if (!GTK_IS_CONTAINER(root)) return nullptr;
  GtkWidget* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(root));
  for (GList* c = children; c && !found; c = c->next) found = findNamed(GTK_WIDGET(c->data), name);
  g_list_free(children);
  return found;
}

// The named control that holds the focus (a list's focus sits on its inner button).
std::string focusName(GtkWidget* dialog) {
  for (GtkWidget* w = gtk_window_get_focus(GTK_WINDOW(dialog)); w; w = gtk_widget_get_parent(w)) {
    std::string name = gtk_widget_get_name(w);
    if (name.rfind("Gtk", 0) != 0) return name;
  }
  return "";
}

// One step per 100 ms once the dialog is on screen; after 10 s the dialog is
// left with Exit so a broken step cannot hang the test.
gboolean runStep(gpointer data) {
  Script* script = (Script*)data;
  GtkWidget* dialog = openDialog();
  if (++script->ticks > 100) {
    script->timedOut = true;
    if (dialog) gtk_button_clicked(GTK_BUTTON(findNamed(dialog, "exit")));
    return G_SOURCE_REMOVE;
  }
  if (!dialog || script->next >= script->steps.size()) return G_SOURCE_CONTINUE;
  if (!script->settled) {
    script->settled = true;
    return G_SOURCE_CONTINUE;
  }
  script->steps[script->next++](dialog);
  return script->next < script->steps.size() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

struct SettingsDialog : ::testing::Test {
  TempDir dir;
  CurrentDirectory here{dir.path};
  Script script;
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    fillFixtureScreen(screen, {0, 4, 8});
    capturedMessages().clear();
  }
  int run() {
    g_timeout_add(100, runStep, &script);
    int result = runSettingsDialog(screen);
    EXPECT_FALSE(script.timedOut);
    EXPECT_EQ(openDialog(), nullptr);  // gone when the call returns
    return result;
  }
  // A key press as the X server would deliver it to the dialog's window.
  // Other tests share the display and their windows may hold the X focus, so
  // the dialog first gets the focus-in it would have on a desktop of its own
  // (GTK drops keys for a window without focus).
  static void key(GtkWidget* dialog, guint keyval) {
    GdkWindow* window = gtk_widget_get_window(dialog);
    GdkEvent* focus = gdk_event_new(GDK_FOCUS_CHANGE);
    focus->focus_change.window = (GdkWindow*)g_object_ref(window);
    focus->focus_change.send_event = TRUE;
    focus->focus_change.in = TRUE;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    gdk_event_set_device(focus, gdk_seat_get_keyboard(seat));
    gtk_main_do_event(focus);
    gdk_event_free(focus);

    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = (GdkWindow*)g_object_ref(window);
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_window_get_display(window)), keyval, &keys,
                                          &count) &&
        count > 0)
      event->key.hardware_keycode = (guint16)keys[0].keycode;
    g_free(keys);
    gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
};

TEST_F(SettingsDialog, OpensWithStartFocusedAndReturnStarts) {
  std::string focused;
  script.steps = {
      [&](GtkWidget* d) { focused = focusName(d); },
      [&](GtkWidget* d) { key(d, GDK_KEY_Return); },
  };
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(focused, "start");
  EXPECT_TRUE(screen.accepted);
  EXPECT_EQ(screen.samples, 8);        // preselected
  EXPECT_EQ(screen.anisotropy, 1.0f);  // "None"
  EXPECT_EQ(screen.soundDriver, 0);
  EXPECT_TRUE(readBinaryFile(dir.file("Core.log")).empty());
}

TEST_F(SettingsDialog, TabOrderRunsFromStartAndExitThroughTheGroups) {
  std::vector<std::string> order;
  Step tab = [&](GtkWidget* d) {
    key(d, GDK_KEY_Tab);
    while (gtk_events_pending()) gtk_main_iteration();
    order.push_back(focusName(d));
  };
  for (int i = 0; i < 12; ++i) script.steps.push_back(tab);
  script.steps.push_back([](GtkWidget* d) { gtk_button_clicked(GTK_BUTTON(findNamed(d, "exit"))); });
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"exit", "device", "resolution", "antialiasing", "anisotropy",
                                             "fullscreen", "vsync", "soundDevice", "outputMethod", "showStats",
                                             "createLog", "start"}));
}

TEST_F(SettingsDialog, EscapeLeavesItOpenAndExitEndsItUnaccepted) {
  bool openAfterEscape = false;
  script.steps = {
      [&](GtkWidget* d) { key(d, GDK_KEY_Escape); },
      [&](GtkWidget*) {},
      [&](GtkWidget*) { openAfterEscape = openDialog() != nullptr; },
      [&](GtkWidget* d) { gtk_button_clicked(GTK_BUTTON(findNamed(d, "exit"))); },
  };
  screen.accepted = true;
  ASSERT_EQ(run(), 0);
  EXPECT_TRUE(openAfterEscape);
  EXPECT_FALSE(screen.accepted);
  EXPECT_EQ(screen.anisotropy, 0.0f);  // nothing written
}

TEST_F(SettingsDialog, ClosingTheWindowIsExit) {
  script.steps = {[](GtkWidget* d) { gtk_window_close(GTK_WINDOW(d)); }};
  screen.accepted = true;
  ASSERT_EQ(run(), 0);
  EXPECT_FALSE(screen.accepted);
  EXPECT_EQ(screen.width, 1024);
}

TEST_F(SettingsDialog, ReturnOnACheckBoxStartsWithoutTogglingIt) {
  script.steps = {
      [](GtkWidget* d) { gtk_widget_grab_focus(findNamed(d, "fullscreen")); },
      [](GtkWidget* d) { key(d, GDK_KEY_Return); },
  };
  ASSERT_EQ(run(), 0);
  EXPECT_TRUE(screen.accepted);
  EXPECT_TRUE(screen.fullscreen);
}

TEST_F(SettingsDialog, ChoosingTheSecondDeviceRefillsTheResolutions) {
  int resolutions = 0;
  int antialiasing = 0;
  script.steps = {
      [](GtkWidget* d) { gtk_combo_box_set_active(GTK_COMBO_BOX(findNamed(d, "device")), 1); },
      [&](GtkWidget* d) {
        GtkComboBox* list = GTK_COMBO_BOX(findNamed(d, "resolution"));
        resolutions = gtk_tree_model_iter_n_children(gtk_combo_box_get_model(list), nullptr);
        gtk_combo_box_set_active(list, 0);
        antialiasing =
            gtk_tree_model_iter_n_children(gtk_combo_box_get_model(GTK_COMBO_BOX(findNamed(d, "antialiasing"))), nullptr);
        gtk_combo_box_set_active(GTK_COMBO_BOX(findNamed(d, "outputMethod")), 5);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(findNamed(d, "showStats")), TRUE);
      },
      [](GtkWidget* d) { gtk_button_clicked(GTK_BUTTON(findNamed(d, "start"))); },
  };
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(resolutions, 2);
  EXPECT_EQ(antialiasing, 3);  // None, 4 samples, 8 samples: still the first display's
  EXPECT_TRUE(screen.accepted);
  EXPECT_EQ(screen.deviceIndex, 1u);
  EXPECT_EQ(screen.modeIndex, 0u);
  EXPECT_EQ(screen.width, 800);
  EXPECT_EQ(screen.height, 600);
  EXPECT_EQ(screen.outputType, 5);
  EXPECT_TRUE(screen.showStats);
}

// The sound device list is the chosen output method's, and the device picked
// there is the one Start hands on, by name.
TEST_F(SettingsDialog, AnotherOutputMethodRefillsTheSoundDevices) {
  screen.soundDeviceLister = [](int outputType, std::vector<std::string>& names) {
    if (outputType == OutputAlsa) names = {"HDA Intel PCH", "HDMI 0", "USB Audio"};
  };
  int listed = 0;
  script.steps = {
      [&](GtkWidget* d) {
        gtk_combo_box_set_active(GTK_COMBO_BOX(findNamed(d, "outputMethod")), 3);  // ALSA
        GtkComboBox* devices = GTK_COMBO_BOX(findNamed(d, "soundDevice"));
        listed = gtk_tree_model_iter_n_children(gtk_combo_box_get_model(devices), nullptr);
        gtk_combo_box_set_active(devices, 2);
      },
      [](GtkWidget* d) { gtk_button_clicked(GTK_BUTTON(findNamed(d, "start"))); },
  };
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(listed, 3);
  EXPECT_TRUE(screen.accepted);
  EXPECT_EQ(screen.outputType, OutputAlsa);
  EXPECT_EQ(screen.soundDriver, 2);
  EXPECT_EQ(screen.soundDeviceName, "USB Audio");
}

}  // namespace
