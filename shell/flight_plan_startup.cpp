/*
 * Installs the AppHooks that open and save the flight-plan document at its fixed path, and decides
 * whether the manual-mode reminder is due.
 */
#include "shell/flight_plan_startup.h"

#include "platform/paths.h"
#include "shell/app_hooks.h"
#include "shell/document_set.h"
#include "views/flight_plan_doc.h"

void InstallFlightPlanHooks(AppHooks& hooks) {
    hooks.openFlightPlan = [](CDocumentSet& d) {
        CFlightPlanDoc& plan = d.FlightPlan();
        plan.OnOpenDocument(plan.GetPathName());
    };
    hooks.saveFlightPlan = [](CDocumentSet& d) {
        CFlightPlanDoc& plan = d.FlightPlan();
        // A write is skipped only when nothing changed and the file exists; a missing file is
        // written even when unchanged.
        if (!plan.IsModified() && fileExists(plan.GetPathName())) return true;
        return plan.OnSaveDocument(plan.GetPathName());
    };
}

bool TakeFlightPlanReminder(CFlightPlanDoc& plan) {
    // TakeRouteChanged is called first, so the flag is cleared even when manual mode is off.
    return plan.TakeRouteChanged() && plan.m_bManual != 0;
}
