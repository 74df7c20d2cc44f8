#pragma once
// The quality data module, created for every company after the purchasing modules (the quality
// area is listed after purchasing), and the answers production asks of quality.
void RegistrarModuloCalidad();
