#pragma once
// The commands and windows of the text views, registered with the main frame.

class CDocumentSet;
class CMainFrame;

// The font dialog and the printer set-up.
void RegisterTextViewCommands(CDocumentSet& documents);
// The flight log as view 1 and its appendix dialog (command 32921).
void RegisterCourseView(CDocumentSet& documents);
// The fuel sheet as view 5.
void RegisterFuelView(CDocumentSet& documents);
