// The invoice window's rules without widgets: editing cases, the CIF correction rule, combo
// codes, the rectified-list tidy-up, bank-account checks and the row checks.
#include "sales/invoices/CasosEdicionFactura.h"

#include <gtest/gtest.h>

namespace
{
// Looks up a control's tag by name. An unknown name is reported with ADD_FAILURE because the fatal
// assertions cannot be used in a function that returns a value; the 0 returned just lets the test
// go on.
int Etiqueta(const char* Nombre)
{
    for (const TControlFactura& c : ControlesFactura())
        if (QLatin1String(c.Nombre) == QLatin1String(Nombre))
            return c.Etiqueta;
    ADD_FAILURE() << Nombre;
    return 0;
}
} // namespace

// The result is a string of case digits, not a number: "35" means that cases 3 and 5 hold at once.
// Without TicketBAI the organisation is ignored, so a final invoice gives "1" even in Gipuzkoa.
// With it, provisional moves 3 to 4, and Gipuzkoa adds 5 or 6 respectively.
TEST(CasosEdicionFactura, CasosPorModoTicketBAIYOrganismo)
{
    struct Caso
    {
        bool provisional;
        const char* ticketBAI;
        const char* organismo;
        const char* casos;
    } casos[] = {
        {false, "NO", "Gipuzkoa", "1"}, {true, "NO", "", "2"},        {false, "SI", "Araba", "3"},
        {true, "SI", "Bizkaia", "4"},   {false, "SI", "Gipuzkoa", "35"}, {true, "SI", "Gipuzkoa", "46"},
        {false, "SI", "Gipuzkoa ", "3"}, // only exactly "Gipuzkoa"
        {false, "si", "Araba", ""},      {false, "", "Araba", ""}, // neither "SI" nor "NO": nothing editable
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CasosEdicionFactura(c.provisional, {c.ticketBAI, c.organismo, "NO", "NO"}), QString(c.casos))
            << c.ticketBAI << " " << c.organismo << " " << c.provisional;
}

TEST(CasosEdicionFactura, ControlesEditablesPorCaso)
{
    struct Caso
    {
        const char* control;
        const char* editableEn; // case digits 1..6
    } casos[] = {
        {"EditDireccion", "12456"}, {"EditCIF", "12456"},       {"EditOrigen", "1234"},
        {"EditSituacionTBAI", "1234"}, {"EditNombre", "124"},  {"cbEsFacturaTerceros", "124"},
        {"DBGrid1", "13"},          {"EditNumeroFactura", ""}, {"EditFecha", ""},
    };
    // Nine controls by six cases, checked both ways: a digit in the list must open the control and
    // a digit missing from it must keep it locked. An empty list therefore means read-only in all
    // six cases.
    for (const Caso& c : casos)
        for (char d = '1'; d <= '6'; ++d)
            EXPECT_EQ(EditablePorEtiqueta(Etiqueta(c.control), QString(QLatin1Char(d))),
                      QByteArray(c.editableEn).contains(d))
                << c.control << " case " << d;
    // Araba (case 3): address and CIF locked; Gipuzkoa (cases 3 and 5): the address opens.
    EXPECT_FALSE(EditablePorEtiqueta(Etiqueta("EditDireccion"), CasosEdicionFactura(false, {"SI", "Araba", "", ""})));
    // The cases here are "35". The address lacks 3 but has 5, and one matching digit is enough to
    // open it.
    EXPECT_TRUE(EditablePorEtiqueta(Etiqueta("EditDireccion"), CasosEdicionFactura(false, {"SI", "Gipuzkoa", "", ""})));
    // No case: no control at all.
    for (const TControlFactura& c : ControlesFactura())
        EXPECT_FALSE(EditablePorEtiqueta(c.Etiqueta, CasosEdicionFactura(false, {"X", "Gipuzkoa", "", ""}))) << c.Nombre;
}

// Three separate answers: whether the rule applies at all, whether the correction control shows,
// and whether the CIF can be edited. In the final invoices of the table the last two go together
// and depend on the TicketBAI situation. The provisional row separates them: the CIF is open
// through its tag while the correction control stays hidden.
TEST(CasosEdicionFactura, CIFYZuzenduSegunSituacionTBAI)
{
    struct Caso
    {
        const char* organismo;
        bool provisional;
        const char* situacion;
        bool aplica, zuzendu, cif;
    } casos[] = {
        {"Gipuzkoa", false, "Enviado-Correcto", true, true, true},
        {"Araba", false, "Modificado-Parcial", true, true, true},
        {"Araba", false, "Pendiente", true, false, false},
        {"Araba", false, "", true, false, false},
        {"Gipuzkoa", false, "Anulado-Correcto", true, false, false},
        {"Gipuzkoa", true, "Pendiente", true, false, true}, // provisional: its tag holds 4
        {"Bizkaia", false, "Enviado-Correcto", false, false, false},
    };
    for (const Caso& c : casos) {
        const TReglaCIFFactura r = ReglaCIFFactura(c.provisional, {"SI", c.organismo, "", ""}, c.situacion);
        EXPECT_EQ(r.Aplica, c.aplica) << c.organismo << c.situacion;
        EXPECT_EQ(r.ZuzenduVisible, c.zuzendu) << c.organismo << c.situacion;
        EXPECT_EQ(r.CIFEditable, c.cif) << c.organismo << c.situacion;
    }
    // Without TicketBAI the rule does not apply, even with an organisation and a situation that
    // would otherwise open the CIF.
    EXPECT_FALSE(ReglaCIFFactura(false, {"NO", "Gipuzkoa", "", ""}, "Enviado-Correcto").Aplica);
}

TEST(CasosEdicionFactura, CodigosDeLosCombos)
{
    EXPECT_EQ(IndiceClaveRegimenIVA("08"), 1);
    EXPECT_EQ(IndiceClaveRegimenIVA("17"), 5);
    EXPECT_EQ(IndiceClaveRegimenIVA("54"), 7);
    EXPECT_EQ(IndiceClaveRegimenIVA("01"), 0);
    // The second argument is the current selection. It is returned only when the code cannot be
    // read; a readable "E5" gives 5 and an empty code goes back to 0, both ignoring the 2.
    EXPECT_EQ(IndiceCausaExencion("E5", 2), 5);
    EXPECT_EQ(IndiceCausaExencion("", 2), 0);
    EXPECT_EQ(IndiceCausaExencion("EX", 2), 2); // unreadable: the selection stays
    EXPECT_EQ(IndiceCausaBaseNoSujeta("RL"), 3);
    // This lookup takes no current selection, so an unknown code falls back to 0.
    EXPECT_EQ(IndiceCausaBaseNoSujeta("ZZ"), 0);
    // Every item stores the code that selects it again, on both VAT-regime tabs.
    for (const bool sdh : {false, true}) {
        const QStringList& l = ElementosClaveRegimenIVA(sdh);
        // Round trip from item to stored code and back. An item added or moved in the list without
        // its match in the lookup fails here, before a saved invoice reopens with the wrong regime
        // selected.
        for (int i = 0; i < l.size(); ++i)
            EXPECT_EQ(IndiceClaveRegimenIVA(CodigoElementoCombo(l[i])), i) << l[i].toStdString();
    }
    EXPECT_TRUE(ElementosClaveRegimenIVA(true)[5].startsWith("17- "));
    // The stored code is what stands before the dash: "17- ..." gives "17".
    EXPECT_EQ(CodigoElementoCombo(ElementosClaveRegimenIVA(true)[5]), "17");
    // Passing -1 as the current selection makes an unreadable code visible: it would come back as
    // -1, which matches no index.
    for (int i = 0; i < ElementosCausaExencion().size(); ++i)
        EXPECT_EQ(IndiceCausaExencion(CodigoElementoCombo(ElementosCausaExencion()[i]), -1), i);
    for (int i = 0; i < ElementosCausaBaseNoSujeta().size(); ++i)
        EXPECT_EQ(IndiceCausaBaseNoSujeta(CodigoElementoCombo(ElementosCausaBaseNoSujeta()[i])), i);
    EXPECT_EQ(CodigoElementoCombo(QString()), QString());
}

TEST(CasosEdicionFactura, ListaDeRectificadasOrdenada)
{
    // Runs of commas shrink to one and the trailing comma goes, so no empty number is left between
    // separators.
    EXPECT_EQ(OrdenarListaFacturasRectificadas("12,,13,,,,14,"), "12,13,14");
    EXPECT_EQ(OrdenarListaFacturasRectificadas("12,13"), "12,13");
    EXPECT_EQ(OrdenarListaFacturasRectificadas("12,,,"), "12");
    EXPECT_EQ(OrdenarListaFacturasRectificadas(""), "");
}

// Published example account numbers: the IBAN ES91 2100 0418 4502 0005 1332 and its Spanish
// account 2100 0418 45 0200051332.
TEST(CasosEdicionFactura, CuentasBancariasDeEjemploPublicado)
{
    EXPECT_TRUE(IBANValido("ES91 2100 0418 4502 0005 1332"));
    // Spaces and letter case do not count, so an IBAN can be typed in groups or all together.
    EXPECT_TRUE(IBANValido("es9121000418450200051332"));
    EXPECT_TRUE(IBANValido("GB29 NWBK 6016 1331 9268 19"));
    // Empty counts as valid because an invoice may carry no account. The same holds for the four
    // empty CCC parts below, but not for a half-filled account.
    EXPECT_TRUE(IBANValido(""));
    EXPECT_TRUE(CCCFacturaValido("2100", "0418", "45", "0200051332"));
    EXPECT_TRUE(CCCFacturaValido("", "", "", ""));
    const QString iban = "ES9121000418450200051332";
    // Starts at 2 to skip the country letters. Each of the 22 digits in turn is raised by one,
    // with 9 wrapping to 0, so the first altered text begins with ES01. The IBAN's modulo 97 check
    // must catch every one of them.
    for (int i = 2; i < iban.size(); ++i) {
        QString alterado = iban;
        alterado[i] = QChar('0' + (iban[i].digitValue() + 1) % 10);
        EXPECT_FALSE(IBANValido(alterado)) << i;
    }
    const QString ccc = "21000418450200051332";
    // Covers all 20 digits, the two control digits included. The altered string is then cut again
    // into 4, 4, 2 and 10 characters, as the check takes the parts separately.
    for (int i = 0; i < ccc.size(); ++i) {
        QString alterado = ccc;
        alterado[i] = QChar('0' + (ccc[i].digitValue() + 1) % 10);
        EXPECT_FALSE(CCCFacturaValido(alterado.mid(0, 4), alterado.mid(4, 4), alterado.mid(8, 2), alterado.mid(10)))
            << i;
    }
    EXPECT_FALSE(IBANValido("ES91"));
    // Bank and branch alone are not an account: once something is filled in, the missing parts
    // make it invalid.
    EXPECT_FALSE(CCCFacturaValido("2100", "0418", "", ""));
}

namespace
{
// Stands in for the window around the row checks: it answers their callbacks from its fields and
// records the warnings, the questions and the rectified list they pass on. The defaults let the
// lookups succeed and answer "NO" to questions.
struct Validacion
{
    QStringList avisos, preguntas;
    QString respuesta = "NO";
    bool existeEntidad = true, rectificadasOk = true, creada = false;
    QString listaValidada;
    // The callbacks capture this and read the fields when called. A test can therefore change
    // respuesta or creada after taking the environment, but the Validacion object must outlive it.
    TEntornoValidacionFactura Entorno(const QString& tbai = "SI", const QString& funcion = "Facturas")
    {
        TEntornoValidacionFactura e;
        e.TieneTicketBAI = tbai;
        e.FuncionSerie = funcion;
        // The value before editing. A row whose SituacionTBAI differs from "Pendiente" counts as
        // modified and raises the confirmation question.
        e.Anteriores = {{"SituacionTBAI", "Pendiente"}};
        e.ExisteEntidadSucursal = [this](const QString&, const QString&) { return existeEntidad; };
        e.CrearEntidadSucursal = [this](const QString&, const QString&) { return creada; };
        e.ValidarNumeroFacturaRectificada = [this](const QString& l, const QString&, double) {
            // Keeps the list as the checks hand it over, so a test can see that it was tidied
            // before being validated.
            listaValidada = l;
            return rectificadasOk;
        };
        e.Confirmar = [this](const QString& p) {
            preguntas << p;
            return respuesta == "SI";
        };
        e.Aviso = [this](const QString& a) { avisos << a; };
        return e;
    }
};

QVariantMap FilaCorrecta()
{
    // A row that passes with no warning or question; the tests break it field by field. The VAT
    // amount of 21 under rate 1 matters later, when a base is declared not subject.
    return {{"NumeroFactura", 7},
            {"Origen", "Nacional"},
            {"EsFacturaTerceros", "NO"},
            {"NBaseNoSujeta", 0},
            {"ImporteIVA1", 21.0},
            {"TotalFactura", 121.0},
            {"SituacionTBAI", "Pendiente"},
            {"CodigoEntidad", "2100"},
            {"CodigoSucursal", "0418"},
            {"DigitosControl", "45"},
            {"NumeroCuenta", "0200051332"}};
}
} // namespace

TEST(ValidacionFactura, VariosAvisosEnUnaPasada)
{
    Validacion v;
    QVariantMap f = FilaCorrecta();
    EXPECT_TRUE(ValidarDatosFactura(f, TControlValidado::Fila, v.Entorno()));
    EXPECT_TRUE(v.avisos.isEmpty()) << v.avisos.join("|").toStdString();

    f["EsFacturaTerceros"] = "SI";          // no auxiliary number, and not a third-party series
    f["NBaseNoSujeta"] = 1;                 // not subject, yet with VAT
    f["NumeroFacturaRectificada"] = " 3, 4"; // no kind, no key
    f["CausaExencion"] = "E5";              // not intra-community
    f["NumeroCuenta"] = "0200051333";       // CCC warning only
    // The change of situation is confirmed, so the false result comes from the warnings and not
    // from the answer.
    v.respuesta = "SI";
    f["SituacionTBAI"] = "Enviado-Correcto";
    EXPECT_FALSE(ValidarDatosFactura(f, TControlValidado::Fila, v.Entorno()));
    const QStringList esperados{
        "¡La CCC (Entidad-Sucursal-DC-Numero de Cuenta) no es válida!",
        "¡En facturas de terceros debe introducir el Número de Factura Auxiliar!",
        "¡Una Base Imponible No Sujeta no puede llevar IVA!",
        "¡Debe seleccionar el Tipo de Factura Rectificativa!",
        "¡Debe seleccionar la Clave del Tipo de Factura!",
        "¡No puede declarar una Factura de Terceros en esta serie!",
        "¡El valor E5 en la Causa de Exención implica Origen Intracomunitario!"};
    // Compared as an ordered list: the checks do not stop at the first failure, and the bank
    // warning comes ahead of the others.
    EXPECT_EQ(v.avisos, esperados);
    EXPECT_EQ(v.listaValidada, "3,4");
    // The tidied list is also written back into the row, so " 3, 4" is not what gets saved.
    EXPECT_EQ(f["NumeroFacturaRectificada"].toString(), "3,4");
    EXPECT_EQ(v.preguntas, QStringList{"¡Ha modificado la Situación de TicketBAI! ¿Está seguro de continuar?"});
}

TEST(ValidacionFactura, PasosSueltosYPreguntas)
{
    Validacion v;
    // The CCC alone warns but passes.
    QVariantMap f = FilaCorrecta();
    f["NumeroCuenta"] = "0200051333";
    // Naming a control runs only its own check, so the rest of the row plays no part here.
    EXPECT_TRUE(ValidarDatosFactura(f, TControlValidado::NumeroCuenta, v.Entorno()));
    EXPECT_EQ(v.avisos.size(), 1);
    // So does an IBAN whose check digits do not match.
    f["CodigoIBAN"] = "ES92 2100 0418 4502 0005 1332";
    EXPECT_TRUE(ValidarDatosFactura(f, TControlValidado::IBAN, v.Entorno()));
    EXPECT_EQ(v.avisos.last(), "¡El código IBAN no es válido!");
    f["CodigoIBAN"] = "ES91 2100 0418 4502 0005 1332";
    // A missing branch asks; "NO" fails, a created one passes; "NO" in the parameter skips it.
    v.existeEntidad = false;
    // The branch is reported as missing and respuesta still has its default "NO", so the creation
    // is declined and the check fails.
    EXPECT_FALSE(ValidarDatosFactura(f, TControlValidado::Sucursal, v.Entorno()));
    EXPECT_EQ(v.preguntas.last(), "No existe la Entidad/Sucursal Bancaria. ¿Desea crearla ahora?");
    v.respuesta = "SI";
    v.creada = true;
    EXPECT_TRUE(ValidarDatosFactura(f, TControlValidado::Sucursal, v.Entorno()));
    TEntornoValidacionFactura sin = v.Entorno();
    // Only this copy of the environment has the check switched off. The branch is still missing
    // and creada is false again, so passing without a question proves that the check was skipped.
    sin.ValidarEntidadSucursal = "NO";
    v.preguntas.clear();
    v.creada = false;
    EXPECT_TRUE(ValidarDatosFactura(f, TControlValidado::Sucursal, sin));
    EXPECT_TRUE(v.preguntas.isEmpty());
    v.existeEntidad = true;
    // An empty rectified list clears the rectification marks.
    f["NumeroFacturaRectificada"] = "  ";
    f["TipoFacturaRectificativa"] = "Diferencias";
    f["ClaveTipoFactura"] = "R1";
    EXPECT_TRUE(ValidarDatosFactura(f, TControlValidado::NumeroFacturaRectificada, v.Entorno()));
    // With only blanks in the list the invoice no longer rectifies anything, so the kind and the
    // key set above must be emptied too.
    EXPECT_EQ(f["TipoFacturaRectificativa"].toString(), "");
    EXPECT_EQ(f["ClaveTipoFactura"].toString(), "");
    // The SituacionTBAI question answered "NO" fails; without TicketBAI it is not asked.
    f = FilaCorrecta();
    f["SituacionTBAI"] = "Enviado-Correcto";
    v.respuesta = "NO";
    EXPECT_FALSE(ValidarDatosFactura(f, TControlValidado::Fila, v.Entorno()));
    // The row keeps its changed situation; only the TicketBAI parameter differs from the call
    // before.
    EXPECT_TRUE(ValidarDatosFactura(f, TControlValidado::Fila, v.Entorno("NO")));
    // "Intracomunitario SP" needs a not-subject base and its cause.
    f["Origen"] = "Intracomunitario SP";
    v.avisos.clear();
    EXPECT_FALSE(ValidarDatosFactura(f, TControlValidado::Fila, v.Entorno("NO")));
    EXPECT_EQ(v.avisos.size(), 1);
    // 2 rather than 1 on purpose: the row has a VAT amount under rate 1, and a base not subject
    // cannot carry VAT.
    f["NBaseNoSujeta"] = 2;
    f["CausaBaseNoSujeta"] = "RL";
    EXPECT_TRUE(ValidarDatosFactura(f, TControlValidado::Fila, v.Entorno("NO")));
    // A third-party invoice of a third-party series with its auxiliary number passes.
    f = FilaCorrecta();
    f["EsFacturaTerceros"] = "SI";
    f["NumeroFacturaAuxiliar"] = "T-1";
    // Both conditions are needed: the series function admits third-party invoices and the
    // auxiliary number is filled in.
    EXPECT_TRUE(ValidarDatosFactura(f, TControlValidado::Fila, v.Entorno("SI", "Facturas de Terceros")));
}
