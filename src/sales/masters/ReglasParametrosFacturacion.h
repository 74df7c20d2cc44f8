#pragma once
// The rules of the invoicing parameters kept apart from their window: the values of a new
// company's row and the section editing of the two configuration memos (tax authority and
// transport), which are INI-like texts of sections with Key=Value lines.

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The columns and values of the row an empty PARAFACT receives.
QVariantMap ValoresParametrosFacturacionPorDefecto();

// The template of one section the window edits: its title, default lines and value lists.
struct TPlantillaSeccion {
    QString Titulo;
    QString Lineas;   // Key=default lines (CR LF)
    QString Opciones; // Key=values lines (CR LF)
    bool Valida() const { return !Titulo.isEmpty(); }
};
// "TBAI", "BATUZ", "SDH" (tax-authority memo) and "DuZU" (transport memo); any other section
// has none and its lines are not edited.
TPlantillaSeccion PlantillaSeccion(const QString& Seccion);

// The section names in square brackets, in the order they occur.
QStringList SeccionesMemo(const QString& Memo);
// The sections offered for choice: those of the memo, and "TBAI" for the tax-authority memo
// when none of them names it.
QStringList SeccionesOfrecidas(const QString& Memo, bool Tributario);
// The section a memo without headers stands for ("" when the editor must not open).
QString SeccionSinEncabezados(bool Tributario, bool TieneSDH, bool TieneDuZU);
// A memo without headers with the header of that section put before its lines.
QString ConEncabezado(const QString& Memo, const QString& Seccion);
// The memo with the body of the section (from its header line to the next "[") replaced by
// the edited lines; only that span changes. A missing section is added at the end. The result
// is normalised (NormalizarArchivoINI).
QString ReemplazarSeccion(const QString& Memo, const QString& Seccion, const QString& Lineas);

// How the lists show their stored values: the validation modes ("DesbloquearValidacion(CIF)"
// as "Desbloquear Validacion (CIF)") and the SCRAP modes ("Articulo" as "Por Artículo"; an
// unknown mode shows empty).
QString TextoModoValidacionFacturas(const QString& Valor);
QString TextoModalidadSCRAP(const QString& Valor);
