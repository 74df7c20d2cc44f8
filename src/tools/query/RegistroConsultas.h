#pragma once
// The query tools' entries into the class registry.
void RegistrarConsultas();
