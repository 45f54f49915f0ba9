// The "Settings" dialog in GTK 3: the toolkit side of SettingsModel.
//
// Built in code as one modal window: the groups "Graphics", "Sound" and
// "Misc", then Start and Exit. Tab order is the classic dialog's: Start,
// Exit, then the controls top to bottom. Start is the default button and has
// the focus when the dialog opens; Return on any control but Exit starts, as
// in a Windows dialog. Escape does nothing (a plain GtkWindow binds no key to
// closing); closing the window counts as Exit. The window and its widgets
// live only inside runSettingsDialog and are destroyed before it returns, so
// the show's SDL window never shares the screen with them.
//
// GTK must not change the C locale: the show parses numbers with the C
// library (mesh files, GL version strings), so gtk_disable_setlocale comes
// before gtk_init_check. Without a display GTK cannot start; that is
// reported and the show ends like after Exit, with exit code 1.
#include <gtk/gtk.h>

#include "app/log.h"
#include "app/screen.h"
#include "app/settings_dialog.h"
#include "app/settings_model.h"
#include "platform/message_box.h"

SettingsProvider settingsProvider = runSettingsDialog;

namespace {

struct DialogState {
  Screen* screen = nullptr;
  SettingsModel model;
  GtkWidget* window = nullptr;
  GtkWidget* device = nullptr;
  GtkWidget* resolution = nullptr;
  GtkWidget* antialiasing = nullptr;
  GtkWidget* anisotropy = nullptr;
  GtkWidget* fullscreen = nullptr;
  GtkWidget* vsync = nullptr;
  GtkWidget* soundDevice = nullptr;
  GtkWidget* outputMethod = nullptr;
  GtkWidget* showStats = nullptr;
  GtkWidget* createLog = nullptr;
  GtkWidget* start = nullptr;
  GtkWidget* exit = nullptr;
  bool done = false;
};

GtkWidget* makeCombo(const char* name, const std::vector<std::string>& items, int selection) {
  GtkWidget* combo = gtk_combo_box_text_new();
  gtk_widget_set_name(combo, name);
  for (const std::string& item : items) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), item.c_str());
  gtk_combo_box_set_active(GTK_COMBO_BOX(combo), selection);
  gtk_widget_set_hexpand(combo, TRUE);
  return combo;
}

GtkWidget* makeCheck(const char* name, const char* text, bool ticked) {
  GtkWidget* check = gtk_check_button_new_with_label(text);
  gtk_widget_set_name(check, name);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check), ticked);
  return check;
}

GtkWidget* makeLabel(const char* text, GtkSizeGroup* column) {
  GtkWidget* label = gtk_label_new(text);
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_size_group_add_widget(column, label);
  return label;
}

GtkWidget* makeGroup(const char* title, GtkWidget* content) {
  GtkWidget* frame = gtk_frame_new(title);
  gtk_container_set_border_width(GTK_CONTAINER(content), 8);
  gtk_container_add(GTK_CONTAINER(frame), content);
  return frame;
}

GtkWidget* makeGrid() {
  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 16);
  return grid;
}

// One labelled row of a group: the label in the shared first column, the
// control beside it.
void attachRow(GtkWidget* grid, int row, GtkWidget* label, GtkWidget* control) {
  gtk_grid_attach(GTK_GRID(grid), label, 0, row, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), control, 1, row, 1, 1);
}

void updateStartButton(DialogState* state) { gtk_widget_set_sensitive(state->start, state->model.canStart()); }

void refillCombo(GtkWidget* combo, const std::vector<std::string>& items, int selection) {
  GtkComboBoxText* list = GTK_COMBO_BOX_TEXT(combo);
  gtk_combo_box_text_remove_all(list);
  for (const std::string& item : items) gtk_combo_box_text_append_text(list, item.c_str());
  gtk_combo_box_set_active(GTK_COMBO_BOX(combo), selection);
}

void onDeviceChanged(GtkComboBox* combo, gpointer data) {
  DialogState* state = (DialogState*)data;
  state->model.selectDevice(*state->screen, gtk_combo_box_get_active(combo));
  refillCombo(state->resolution, state->model.resolutionItems, state->model.resolutionSelection);
  updateStartButton(state);
}

void onOutputMethodChanged(GtkComboBox* combo, gpointer data) {
  DialogState* state = (DialogState*)data;
  state->model.selectOutputMethod(gtk_combo_box_get_active(combo));
  refillCombo(state->soundDevice, state->model.soundDeviceItems, state->model.soundDeviceSelection);
}

bool ticked(GtkWidget* check) { return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(check)) != FALSE; }

void onStart(GtkButton*, gpointer data) {
  DialogState* state = (DialogState*)data;
  SettingsModel& model = state->model;
  model.deviceSelection = gtk_combo_box_get_active(GTK_COMBO_BOX(state->device));
  model.resolutionSelection = gtk_combo_box_get_active(GTK_COMBO_BOX(state->resolution));
  model.antialiasingSelection = gtk_combo_box_get_active(GTK_COMBO_BOX(state->antialiasing));
  model.anisotropySelection = gtk_combo_box_get_active(GTK_COMBO_BOX(state->anisotropy));
  model.soundDeviceSelection = gtk_combo_box_get_active(GTK_COMBO_BOX(state->soundDevice));
  model.outputMethodSelection = gtk_combo_box_get_active(GTK_COMBO_BOX(state->outputMethod));
  model.fullscreen = ticked(state->fullscreen);
  model.vsync = ticked(state->vsync);
  model.showStats = ticked(state->showStats);
  model.createLog = ticked(state->createLog);
  if (model.start(*state->screen, coreLog) == 0) state->done = true;
}

void onExit(GtkButton*, gpointer data) {
  DialogState* state = (DialogState*)data;
  state->model.leave(*state->screen);
  state->done = true;
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
  onExit(nullptr, data);
  return TRUE;  // the dialog destroys its window itself
}

// Return anywhere but on Exit activates the default button, as a Windows
// dialog does; GTK would otherwise toggle a check box or open a list.
gboolean onKeyPress(GtkWidget* window, GdkEventKey* event, gpointer data) {
  DialogState* state = (DialogState*)data;
  if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter && event->keyval != GDK_KEY_ISO_Enter)
    return FALSE;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
  if (focus == state->exit || focus == state->start) return FALSE;
  if (gtk_widget_is_sensitive(state->start)) gtk_widget_activate(state->start);
  return TRUE;
}

void applyDialogFont(GtkWidget* window) {
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, "* { font-family: Arial, \"Liberation Sans\", sans-serif; font-size: 9pt; }", -1,
                                  nullptr);
  gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
}

void buildDialog(DialogState* state) {
  const SettingsModel& model = state->model;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  state->window = window;
  gtk_window_set_title(GTK_WINDOW(window), "Settings");
  gtk_window_set_modal(GTK_WINDOW(window), TRUE);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  gtk_container_set_border_width(GTK_CONTAINER(window), 10);
  applyDialogFont(window);

  // One label column for both groups, so their lists line up.
  GtkSizeGroup* labels = gtk_size_group_new(GTK_SIZE_GROUP_HORIZONTAL);
  GtkWidget* graphics = makeGrid();
  state->device = makeCombo("device", model.deviceItems, model.deviceSelection);
  state->resolution = makeCombo("resolution", model.resolutionItems, model.resolutionSelection);
  state->antialiasing = makeCombo("antialiasing", model.antialiasingItems, model.antialiasingSelection);
  state->anisotropy = makeCombo("anisotropy", model.anisotropyItems, model.anisotropySelection);
  attachRow(graphics, 0, makeLabel("Device", labels), state->device);
  attachRow(graphics, 1, makeLabel("Resolution", labels), state->resolution);
  attachRow(graphics, 2, makeLabel("Antialiasing", labels), state->antialiasing);
  attachRow(graphics, 3, makeLabel("Anisotrophy", labels), state->anisotropy);
  GtkWidget* graphicsChecks = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 16);
  state->fullscreen = makeCheck("fullscreen", "Fullscreen", model.fullscreen);
  state->vsync = makeCheck("vsync", "Wait for VSync", model.vsync);
  gtk_box_pack_start(GTK_BOX(graphicsChecks), state->fullscreen, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(graphicsChecks), state->vsync, FALSE, FALSE, 0);
  gtk_grid_attach(GTK_GRID(graphics), graphicsChecks, 0, 4, 2, 1);

  GtkWidget* sound = makeGrid();
  state->soundDevice = makeCombo("soundDevice", model.soundDeviceItems, model.soundDeviceSelection);
  state->outputMethod = makeCombo("outputMethod", model.outputMethodItems, model.outputMethodSelection);
  attachRow(sound, 0, makeLabel("Device", labels), state->soundDevice);
  attachRow(sound, 1, makeLabel("Output Method", labels), state->outputMethod);

  GtkWidget* misc = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 16);
  state->showStats = makeCheck("showStats", "Show Stats", model.showStats);
  state->createLog = makeCheck("createLog", "Create Log", model.createLog);
  gtk_box_pack_start(GTK_BOX(misc), state->showStats, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(misc), state->createLog, FALSE, FALSE, 0);

  g_object_unref(labels);

  GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 10);
  gtk_box_set_homogeneous(GTK_BOX(buttons), TRUE);
  state->start = gtk_button_new_with_label("Start");
  gtk_style_context_add_class(gtk_widget_get_style_context(state->start), "suggested-action");
  state->exit = gtk_button_new_with_label("Exit");
  gtk_widget_set_name(state->start, "start");
  gtk_widget_set_name(state->exit, "exit");
  gtk_container_add(GTK_CONTAINER(buttons), state->start);
  gtk_container_add(GTK_CONTAINER(buttons), state->exit);

  GtkWidget* graphicsGroup = makeGroup("Graphics", graphics);
  GtkWidget* soundGroup = makeGroup("Sound", sound);
  GtkWidget* miscGroup = makeGroup("Misc", misc);
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 10);
  gtk_box_pack_start(GTK_BOX(column), graphicsGroup, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(column), soundGroup, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(column), miscGroup, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(column), buttons, FALSE, FALSE, 4);
  gtk_container_add(GTK_CONTAINER(window), column);

  // Start and Exit come first in the tab order, as in the classic template.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GList* chain = nullptr;
  chain = g_list_append(chain, buttons);
  chain = g_list_append(chain, graphicsGroup);
  chain = g_list_append(chain, soundGroup);
  chain = g_list_append(chain, miscGroup);
  gtk_container_set_focus_chain(GTK_CONTAINER(column), chain);
  g_list_free(chain);
  G_GNUC_END_IGNORE_DEPRECATIONS

  gtk_widget_set_can_default(state->start, TRUE);
  gtk_window_set_default(GTK_WINDOW(window), state->start);
  updateStartButton(state);

  g_signal_connect(state->device, "changed", G_CALLBACK(onDeviceChanged), state);
  g_signal_connect(state->outputMethod, "changed", G_CALLBACK(onOutputMethodChanged), state);
  g_signal_connect(state->start, "clicked", G_CALLBACK(onStart), state);
  g_signal_connect(state->exit, "clicked", G_CALLBACK(onExit), state);
  g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), state);
  g_signal_connect(window, "key-press-event", G_CALLBACK(onKeyPress), state);
}

}  // namespace

int runSettingsDialog(Screen& screen) {
  static bool gtkStarted = false;
  if (!gtkStarted) {
    gtk_disable_setlocale();
    gdk_set_program_class(screen.className.c_str());
    gtkStarted = gtk_init_check(nullptr, nullptr) != FALSE;
    if (!gtkStarted) {
      showMessageBox("gtk_init_check() failed.", "Screen::init", MessageIconError);
      return 1;
    }
  }

  DialogState state;
  state.screen = &screen;
  state.model.fill(screen);
  buildDialog(&state);
  gtk_widget_show_all(state.window);
  gtk_widget_grab_focus(state.start);
  gtk_window_present(GTK_WINDOW(state.window));

  while (!state.done) gtk_main_iteration();

  gtk_widget_destroy(state.window);
  while (gtk_events_pending()) gtk_main_iteration();
  return 0;
}
