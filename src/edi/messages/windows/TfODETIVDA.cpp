/*
 * Hands the shared template import window a fixed set of texts, a file filter, the format "VDA"
 * and the single kind "VDA 4905"; the base class does the rest.
 */
#include "edi/messages/windows/TfODETIVDA.h"

TfODETIVDA::TfODETIVDA(QWidget* parent)
    : TfODETImportacionPlantilla({QStringLiteral("fODETIVDA"), QStringLiteral("Importación de Mensajes VDA 4905"),
                                  QStringLiteral("EditNombreFicheroVDA"), QStringLiteral("Nombre del fichero Mensaje VDA 4905"),
                                  QStringLiteral("Archivos txt (*.txt);;Todos los archivos (*.*)"), QStringLiteral("VDA"),
                                  {QStringLiteral("VDA 4905")}},
                                 parent)
{
}
