#pragma once
// The assistant in the program: its window by class name, the opener the shell's ConsultarIA
// calls, and the warm-up of the database description's store when the main window starts.
void RegistrarAsistente();
