#include "edi/messages/windows/TfODETIMDE.h"

TfODETIMDE::TfODETIMDE(QWidget* parent)
    : TfODETImportacionPlantilla({QStringLiteral("fODETIMDE"), QStringLiteral("Importación de Mensajes DELINS/DELFOR en EDIFACT"),
                                  QStringLiteral("EditNombreFicheroEDIFACT"),
                                  QStringLiteral("Nombre del fichero Mensaje DELINS/DELFOR en EDIFACT"),
                                  QStringLiteral("Archivos R (*.r);;Todos los archivos (*.*)"), QStringLiteral("EDIFACT"),
                                  {QStringLiteral("DELINS"), QStringLiteral("DELFOR")}},
                                 parent)
{
}
