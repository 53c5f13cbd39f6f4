#pragma once
// What the location database and its dialogs read and change in the
// program's settings: the region files' folder and the current region, the
// home airfield, and whether a save beeps. The settings document implements
// it; tests use a plain object.

#include <string>

#include "locations/location.h"

class CDimDoc;
class CQuickFind;

class LocSettings {
public:
    virtual ~LocSettings() = default;

    virtual const std::string& GetProgramDir() const = 0;
    // The path of the current region's file, and its name.
    virtual const std::string& GetRegionPath() const = 0;
    virtual void SetRegionPath(const std::string& path) = 0;
    virtual const std::string& GetRegionName() const = 0;
    // A settings file made in this run (no file was read).
    virtual bool IsNew() const = 0;
    virtual const CLocation& GetHome() const = 0;
    virtual void SetHome(const CLocation& home) = 0;
    virtual bool GetSignalOnSave() const = 0;
    // The user's preferred units (a new location takes them).
    virtual CDimDoc& Units() = 0;
    // The name index over the active regions, with its region list.
    virtual CQuickFind& QuickFind() = 0;
};
