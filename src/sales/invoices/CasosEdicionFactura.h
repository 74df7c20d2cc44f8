#pragma once
// The rules of the invoice record window that need no widget: which data controls the tax
// setting lets the user edit, the code lists of its plain combo boxes, the tidy-up of the
// rectified-invoice list, the bank-account checks and the checks of an invoice row before it
// is kept.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

// The general parameters that steer the window ("SI"/"NO" compared exactly).
struct TAjusteTributarioFactura
{
    QString TieneTicketBAI;
    QString OrganismoTributario;
    QString TieneBATUZ;
    QString TieneSDH;
};

// The editing cases that hold, as digits ("1", "35", ...): 1/2 normal/provisional without
// TicketBAI, 3/4 with it, 5/6 with it and exactly "Gipuzkoa". Empty when TieneTicketBAI is
// neither "SI" nor "NO": then nothing may be edited.
QString CasosEdicionFactura(bool Provisional, const TAjusteTributarioFactura& Ajuste);

// Whether a control whose tag lists these case digits is editable in one of the cases.
bool EditablePorEtiqueta(int Etiqueta, const QString& Casos);

// A data control of the window: its name, the field it shows (empty: none) and its tag.
struct TControlFactura
{
    const char* Nombre;
    const char* Campo;
    int Etiqueta;
};
// Every data control of the window with the cases it is editable in.
const QList<TControlFactura>& ControlesFactura();

// The CIF edit and the Zuzendu (correction) button of the record shown, with TicketBAI and a
// Gipuzkoa or Araba authority: a sent invoice (state neither empty, "Pendiente" nor
// "Anulado-Correcto") may have its CIF corrected. Aplica false: the rule leaves both alone.
struct TReglaCIFFactura
{
    bool Aplica = false;
    bool ZuzenduVisible = false;
    bool CIFEditable = false;
};
TReglaCIFFactura ReglaCIFFactura(bool Provisional, const TAjusteTributarioFactura& Ajuste,
                                 const QString& SituacionTBAI);

// ---- Code lists of the plain combo boxes (first item empty) ----
const QStringList& ElementosCausaExencion();
const QStringList& ElementosCausaBaseNoSujeta();
// Tab "SDH" writes item 17 without the blank before its dash.
const QStringList& ElementosClaveRegimenIVA(bool PestanaSDH);
// The item a stored code selects; CausaExencion: an unreadable code keeps Actual.
int IndiceCausaExencion(const QString& Codigo, int Actual);
int IndiceCausaBaseNoSujeta(const QString& Codigo);
int IndiceClaveRegimenIVA(const QString& Codigo);
// The code an item stores: its text before the dash, two characters at most ("" for the empty
// item).
QString CodigoElementoCombo(const QString& Texto);

// ",," becomes "," until none is left, then one trailing "," goes.
QString OrdenarListaFacturasRectificadas(QString Lista);

// ---- Bank accounts ----
// Entity, branch, control digits and account joined must be a valid Spanish account code
// (nothing at all counts as valid).
bool CCCFacturaValido(const QString& Entidad, const QString& Sucursal, const QString& DC,
                      const QString& Cuenta);
// ISO 13616 check of an IBAN (blanks ignored, any case); empty counts as valid.
bool IBANValido(const QString& IBAN);

// ---- Checks of an invoice row ----
// The control whose exit is checked, or the whole row before a post.
enum class TControlValidado { Fila, Sucursal, NumeroCuenta, IBAN, NumeroFacturaRectificada, Otro };

struct TEntornoValidacionFactura
{
    QString ValidarEntidadSucursal; // general parameter
    QString TieneTicketBAI;
    QString FuncionSerie;           // numbering function of the invoice's series
    QVariantMap Anteriores;         // the row when editing started
    std::function<bool(const QString& Entidad, const QString& Sucursal)> ExisteEntidadSucursal;
    // Opens the bank-entity record on the new pair; true when it was created.
    std::function<bool(const QString& Entidad, const QString& Sucursal)> CrearEntidadSucursal;
    // Accounting link: the rectified list of the invoice (shows its own messages).
    std::function<bool(const QString& Lista, const QString& Origen, double Total)>
        ValidarNumeroFacturaRectificada;
    std::function<bool(const QString& Pregunta)> Confirmar; // default answer "NO"
    std::function<void(const QString& Texto)> Aviso;
};

// Runs the invoice checks for one control or the whole row (an account code or IBAN whose
// check digits do not match only warns); every failing step shows its
// warning and the later steps still run. Fila may be changed (blanks of the rectified list,
// rectification marks of a row that rectifies nothing). True when the data may be kept.
bool ValidarDatosFactura(QVariantMap& Fila, TControlValidado Control,
                         const TEntornoValidacionFactura& Entorno);
