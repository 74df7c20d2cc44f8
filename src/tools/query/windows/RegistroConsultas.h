#pragma once
// The query tools' windows, entered into the class registry: the SQL console and the runner
// of saved statements that the main menu's personalised entries open.
void RegistrarConsultas();
