#pragma once
// The windows of the thirteen views. Each subsystem registers a factory for
// the views it provides, by view number (1..13, see shell/app_views.h), before
// the main window is built; a view without a factory gets a page that names
// it. Views 3 and 11 share one window: the factory of either builds it.
//
// While its window is the visible one, a view sees the commands first (see
// ViewPage).

#include <QWidget>
#include <functional>

#include "platform/qt/view_page.h"
#include "shell/ui/command_registry.h"

using ViewFactory = std::function<ViewPage(QWidget* parent)>;

// Registers (or replaces) the factory of view `view`.
void RegisterViewFactory(int view, ViewFactory factory);
// Removes every factory (tests).
void ClearViewFactories();
// The factory for view `view`, or an empty function.
ViewFactory FindViewFactory(int view);

// The page of a view that is not available yet: it names the view.
ViewPage MakePlaceholderViewPage(int view, QWidget* parent);
