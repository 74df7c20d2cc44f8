// The rules of an article's routing: keys and numbering, the checks and fills of values and
// rows, time entry, the general update, paste, duplication and deletion, each write all or
// nothing.
#include "production/masters/RutaProduccionFixture.h"

#include "core/data/components/Transaccion.h"
#include "sales/orders/FilasDocumentoVenta.h"

#include <stdexcept>

namespace
{

class RutaProduccion : public RutaProduccionTest
{
protected:
    void SetUp() override
    {
        RutaProduccionTest::SetUp();
        // The base may have skipped the test or failed, and then there are no tables to fill.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Of these five articles only P gets a routing here, the standard one with the empty
        // route. Tests that need a structure below it add routings for the others.
        for (const char* a : {"P", "C1", "C2", "S", "T"})
            Articulo(QString::fromLatin1(a));
        Ejecutar("UPDATE ARTICULO SET CodigoEAN = '8412345678905', CodigoAlternativo = 'ALT-P' WHERE Codigo = 'P'");
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion) VALUES ('CNC', 'Torno CNC')");
        // One row of each master is enough for the checks: supplier 7, operator 3, control range
        // G1 and tool U1 exist, while codes such as 8, 9, G8 and U2 are used later as the missing
        // ones.
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Tratamientos')");
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (3, 'Ane')");
        Ejecutar("INSERT INTO GCNTROL (Codigo) VALUES ('G1')");
        Ejecutar("INSERT INTO UTILLAJE (Codigo) VALUES ('U1')");
        // The operation code carries a value for every field that a test expects to see copied,
        // and a price of 0, which an internal operation may have.
        Ejecutar("INSERT INTO CODIGOOP (Codigo, Tipo, Descripcion, DescripcionAmpliada, CodigoProceso, "
                 "TiempoPreparacionPrev, TiempoEjecucionPrev, UnidadTiempo, Precio, CodigoGama, TextoAviso) VALUES "
                 "('TOR', 'Interna', 'Torneado', 'Torneado fino', 'CNC', 0.5, 0.1, 'Horas', 0, 'G1', 'Aviso')");
        Ruta("P", "");
    }
    // Runs one check as a grid or form would trigger it. The row is passed by reference because
    // the service also fills values into it, and tests read them back from the same map.
    TComprobacionRuta Comprobar(TTablaRuta tabla, QVariantMap& fila, TMomentoRuta momento, const QString& campo = {},
                                const QVariantMap& anterior = {}, const QVariantMap& operacion = {})
    {
        TDisparoRuta d;
        d.Momento = momento;
        d.Campo = campo;
        // An empty previous row means the row is being inserted; tests of an edit must pass the
        // old values. The value on entering the field also comes from there and is an invalid
        // QVariant when the old row lacks it.
        d.Insertando = anterior.isEmpty();
        d.ValorAlEntrar = anterior.value(campo);
        return R().Comprobar(tabla, fila, anterior, d, operacion);
    }
    // A valid internal operation that passes a post as it stands, so an error in a test comes from
    // what it changed. The extra values replace those of the same name.
    static QVariantMap Op(const QVariantMap& extra = {})
    {
        QVariantMap f = {{"CodigoArticulo", "P"},     {"CodigoRuta", ""},        {"NumeroOperacion", 1},
                         {"TipoOperacion", "Interna"}, {"CodigoProceso", "CNC"}, {"UnidadTiempo", "Horas"},
                         {"OperacionCronometrada", "NO"}, {"Precio", 0}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            f.insert(it.key(), it.value());
        return f;
    }
};

TEST_P(RutaProduccion, KeysOfTheFourTables)
{
    // The standard routing is the one with the empty route, found like any other.
    EXPECT_TRUE(R().ExisteRuta({"P", ""}));
    EXPECT_FALSE(R().ExisteRuta({"P", "A"}));
    // One row in each table first, so that each insert below repeats an existing key and must be
    // refused by the table itself.
    Operacion("P", "", 1);
    Alternativa("P", "", 1, 1);
    Componente("P", "", 10, "C1");
    const struct {
        const char* sql;
    } casos[] = {{"INSERT INTO RUTA (CodigoArticulo, CodigoRuta) VALUES ('P', '')"},
                 {"INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion) VALUES ('P', '', 1)"},
                 {"INSERT INTO OPERALT (CodigoArticulo, CodigoRuta, NumeroOperacion, Linea) VALUES ('P', '', 1, 1)"},
                 {"INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia) VALUES ('P', '', 10)"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        // A refused statement is reported through the result and not thrown, so ok is what has to
        // be looked at.
        EXPECT_FALSE(Empresa().Execute(QString::fromLatin1(c.sql)).ok);
    }
    EXPECT_TRUE(Empresa().Catalogue().Indexes("COMPONEN").size() >= 2);
}

TEST_P(RutaProduccion, NumbersAndDefaultsOfNewRows)
{
    // Values other than the usual ones, so that the defaults seen below can be traced to the
    // parameters.
    ParametroProduccion("UnidadTiempo", "P/Hora");
    ParametroProduccion("OperacionPERT", "Ant:1");
    ParametroProduccion("DescuentoManual", "SI");
    const TClaveRutaProduccion p{"P", ""};
    // Without operations a component belongs to none.
    EXPECT_EQ(R().FilaNueva(TTablaRuta::Componentes, p).value("NumeroOperacion").toInt(), 0);
    // With no operations yet, numbering starts at 1.
    EXPECT_EQ(R().FilaNueva(TTablaRuta::Operaciones, p).value("NumeroOperacion").toInt(), 1);
    // Inserted with the higher number first: the new number must come from the highest (4 + 1 = 5)
    // and the first operation from the lowest (2), not from the order in which the rows were
    // written.
    Operacion("P", "", 4);
    Operacion("P", "", 2);
    const QVariantMap op = R().FilaNueva(TTablaRuta::Operaciones, p);
    EXPECT_EQ(op.value("NumeroOperacion").toInt(), 5);
    EXPECT_EQ(op.value("UnidadTiempo").toString(), "P/Hora");
    EXPECT_EQ(op.value("OperacionPERT").toString(), "Ant:1");
    EXPECT_EQ(op.value("TipoOperacion").toString(), "Interna");
    const QVariantMap comp = R().FilaNueva(TTablaRuta::Componentes, p);
    // The first component takes the step itself, 10; with one stored at 10 the next gets 10 + 10 =
    // 20.
    EXPECT_EQ(comp.value("NumeroSecuencia").toInt(), 10);
    EXPECT_EQ(comp.value("NumeroOperacion").toInt(), 2); // the first operation
    EXPECT_EQ(comp.value("DescuentoManual").toString(), "SI");
    EXPECT_EQ(comp.value("Tipo").toString(), "Pieza");
    Componente("P", "", 10, "C1");
    EXPECT_EQ(R().FilaNueva(TTablaRuta::Componentes, p).value("NumeroSecuencia").toInt(), 20);
    // A step of 0 counts as 1.
    ParametroProduccion("IntervaloSecuencia", 0);
    // With a step taken literally as 0 the new number would be 1 again and clash with this row;
    // counted as 1 it gives 2. Article Q has no routing row, and the numbering does not need one.
    Componente("Q", "", 1, "C1");
    EXPECT_EQ(R().FilaNueva(TTablaRuta::Componentes, {"Q", ""}).value("NumeroSecuencia").toInt(), 2);
    // An alternative starts as a copy of its operation, numbered after its highest line.
    QVariantMap operacion = Op({{"NumeroOperacion", 4}, {"Descripcion", "Fresado"}, {"Precio", 0}});
    EXPECT_EQ(R().FilaNueva(TTablaRuta::Alternativas, p, operacion).value("Linea").toInt(), 1);
    Alternativa("P", "", 4, 1);
    Alternativa("P", "", 4, 2);
    const QVariantMap alt = R().FilaNueva(TTablaRuta::Alternativas, p, operacion);
    EXPECT_EQ(alt.value("Linea").toInt(), 3);
    EXPECT_EQ(alt.value("Descripcion").toString(), "Fresado");
    EXPECT_EQ(alt.value("NumeroOperacion").toInt(), 4);
}

TEST_P(RutaProduccion, HeaderChecks)
{
    // An EAN or alternative code gives the article's own code.
    for (const char* codigo : {"8412345678905", "ALT-P"}) {
        // The check succeeds and rewrites the field in the row, so what is stored afterwards is
        // the code P and not what was typed.
        QVariantMap f = {{"CodigoArticulo", codigo}, {"CodigoRuta", ""}};
        EXPECT_TRUE(Comprobar(TTablaRuta::Cabecera, f, TMomentoRuta::Columna, "CodigoArticulo").Valida());
        EXPECT_EQ(f.value("CodigoArticulo").toString(), "P");
    }
    QVariantMap f = {{"CodigoArticulo", "NADA"}};
    EXPECT_EQ(Comprobar(TTablaRuta::Cabecera, f, TMomentoRuta::Columna, "CodigoArticulo").Errores,
              QStringList{"¡El artículo no existe!"});
    // Only the confirmation looks for the replaced routing.
    f = {{"CodigoArticulo", "P"}, {"CodigoRuta", "B"}, {"SustituyeACodigoRuta", "X"}};
    // The same row passes as a post and fails as a confirmation; an empty replaced route means
    // there is nothing to look for.
    EXPECT_TRUE(Comprobar(TTablaRuta::Cabecera, f, TMomentoRuta::Grabacion).Valida());
    EXPECT_EQ(Comprobar(TTablaRuta::Cabecera, f, TMomentoRuta::Confirmacion).Errores,
              QStringList{"¡No existe la ruta a la que sustituye!"});
    f.insert("SustituyeACodigoRuta", "");
    EXPECT_TRUE(Comprobar(TTablaRuta::Cabecera, f, TMomentoRuta::Confirmacion).Valida());
    // Only the standard routing: a typed route is emptied.
    ParametroProduccion("UtilizarSoloRutaStd", "SI");
    f = {{"CodigoArticulo", "P"}, {"CodigoRuta", "B"}};
    // No error is raised: the route B is quietly replaced by the empty one.
    EXPECT_TRUE(Comprobar(TTablaRuta::Cabecera, f, TMomentoRuta::Columna, "CodigoRuta").Valida());
    EXPECT_EQ(f.value("CodigoRuta").toString(), "");
    // The warehouse edition keeps the standard routing too.
    ParametroProduccion("UtilizarSoloRutaStd", "NO");
    R().EdicionAlmacen = true;
    f = {{"CodigoArticulo", "P"}, {"CodigoRuta", "B"}};
    Comprobar(TTablaRuta::Cabecera, f, TMomentoRuta::Columna, "CodigoRuta");
    EXPECT_EQ(f.value("CodigoRuta").toString(), "");
}

TEST_P(RutaProduccion, VersionControl)
{
    // Version control is a stock parameter and is read when the service is made, hence the Nuevo()
    // below. Without it a service already in use would go on with the old setting.
    Parametros({{"ControlVersion", "SI"}});
    // The article has A as its current version and a list with one version per line, so both A and
    // B are valid and Z is not.
    Ejecutar("UPDATE ARTICULO SET Version = 'A', OtrasVersiones = ? WHERE Codigo = 'P'", {"A\r\nB"});
    Nuevo();
    // A new routing takes the article's current version, then the route's text.
    QVariantMap f = {{"CodigoArticulo", "ALT-P"}, {"CodigoRuta", ""}};
    EXPECT_TRUE(Comprobar(TTablaRuta::Cabecera, f, TMomentoRuta::Columna, "CodigoArticulo").Valida());
    EXPECT_EQ(f.value("Version").toString(), "A");
    EXPECT_EQ(R().FilaNueva(TTablaRuta::Cabecera, {}, {}, "P").value("Version").toString(), "A");
    f.insert("CodigoRuta", "B");
    // Leaving the route column copies the route into the version; B is on the article's list, so
    // the version check that follows passes.
    Comprobar(TTablaRuta::Cabecera, f, TMomentoRuta::Columna, "CodigoRuta");
    EXPECT_EQ(f.value("Version").toString(), "B");
    EXPECT_TRUE(Comprobar(TTablaRuta::Cabecera, f, TMomentoRuta::Columna, "Version").Valida());
    f.insert("Version", "Z");
    EXPECT_EQ(Comprobar(TTablaRuta::Cabecera, f, TMomentoRuta::Columna, "Version").Errores,
              QStringList{"¡La versión del artículo no existe!"});
    // The row still holds version Z, and the confirmation repeats the check that failed on leaving
    // the column.
    EXPECT_FALSE(Comprobar(TTablaRuta::Cabecera, f, TMomentoRuta::Confirmacion).Valida());
    // A piece's version must be one of the component's.
    QVariantMap c = {{"CodigoArticulo", "S"}, {"CodigoRuta", ""}, {"NumeroSecuencia", 10},
                     {"CodigoComponente", "P"}, {"CodigoRutaComponente", "Z"}, {"Tipo", "Pieza"}};
    EXPECT_EQ(Comprobar(TTablaRuta::Componentes, c, TMomentoRuta::Grabacion).Errores,
              QStringList{"¡ No existe la Versión del Componente !"});
}

// Every warning of the operations and components, each with what triggers it.
TEST_P(RutaProduccion, EveryWarningWithItsTrigger)
{
    Operacion("P", "", 1);
    Alternativa("P", "", 1, 1);
    // S/R1 is in order itself but contains T, whose standard routing is discontinued. That gives
    // the case where the warning comes from a component of the component.
    Ruta("S", "R1");
    Ruta("T", "", "Discontinuada");
    Componente("S", "R1", 10, "T", 0, "Conjunto", "");
    // Each row changes a valid base row by the fewest values that raise its warning; an empty list
    // of errors marks a change that must pass. Listed values are compared with their case, so
    // "interna" and "pieza" are refused, and an external operation looks for a supplier where an
    // internal one looks for a process centre.
    const struct {
        TTablaRuta tabla;
        QVariantMap cambios;
        TMomentoRuta momento;
        QString campo;
        QStringList errores;
    } casos[] = {
        {TTablaRuta::Operaciones, {{"CodigoOperacion", "NO"}}, TMomentoRuta::Columna, "CodigoOperacion",
         {"¡No existe el código de operación!"}},
        {TTablaRuta::Operaciones, {{"CodigoProceso", "XX"}}, TMomentoRuta::Columna, "CodigoProceso",
         {"¡ No existe el Centro de Proceso !"}},
        {TTablaRuta::Operaciones, {{"CodigoGama", "G1\r\nG8\r\n\r\nG9"}}, TMomentoRuta::Columna, "CodigoGama",
         {"¡No existe la Gama de Control G8!", "¡No existe la Gama de Control G9!"}},
        {TTablaRuta::Operaciones, {{"CodigoUtillaje", "U1\r\nU2"}}, TMomentoRuta::Columna, "CodigoUtillaje",
         {"¡No existe el Utillaje U2!"}},
        {TTablaRuta::Alternativas, {{"CodigoUtillaje", "U2"}, {"Linea", 1}}, TMomentoRuta::Columna, "CodigoUtillaje",
         {"¡No existe el Utilleje U2!"}},
        {TTablaRuta::Operaciones, {{"TipoOperacion", "Externa"}, {"CodigoProceso", "8"}}, TMomentoRuta::Columna,
         "CodigoProceso", {"¡ No existe el Proveedor !"}},
        {TTablaRuta::Operaciones, {{"TipoOperacion", "Externa"}, {"CodigoProceso", "7"}, {"Precio", 5}},
         TMomentoRuta::Grabacion, "", {}},
        {TTablaRuta::Operaciones, {{"CodigoOperario", 9}}, TMomentoRuta::Columna, "CodigoOperario",
         {"¡ No existe el Operario !"}},
        {TTablaRuta::Operaciones, {{"Precio", 12}}, TMomentoRuta::Grabacion, "", {"¡ Solo llevan precio las operacion externas !"}},
        {TTablaRuta::Operaciones, {{"TipoOperacion", "interna"}}, TMomentoRuta::Columna, "TipoOperacion",
         {"¡ El valor \"interna\" de la columna \"TipoOperacion\" no es correcto !"}},
        {TTablaRuta::Operaciones, {{"NivelSolapamiento", ""}}, TMomentoRuta::Columna, "NivelSolapamiento", {}},
        // Leaving the warning text checks nothing, whatever the row holds.
        {TTablaRuta::Operaciones, {{"CodigoProceso", "XX"}, {"Precio", 3}}, TMomentoRuta::Columna, "TextoAviso", {}},
        {TTablaRuta::Componentes, {{"CodigoComponente", "P"}}, TMomentoRuta::Columna, "CodigoComponente",
         {"¡No puede introducir como componente el mismo artículo padre!"}},
        {TTablaRuta::Componentes, {{"CodigoComponente", "NADA"}}, TMomentoRuta::Columna, "CodigoComponente",
         {"¡ No existe el Componente !"}},
        {TTablaRuta::Componentes, {{"CodigoComponente", "S"}, {"Tipo", "Conjunto"}, {"CodigoRutaComponente", "X"}},
         TMomentoRuta::Grabacion, "", {"¡ No existe la Ruta del Componente !"}},
        {TTablaRuta::Componentes, {{"CodigoComponente", "S"}, {"Tipo", "Conjunto"}, {"CodigoRutaComponente", "R1"}},
         TMomentoRuta::Grabacion, "",
         {"¡La Ruta del Componente (o la de alguno de sus componentes) está en situación \"Discontinuada\"!"}},
        {TTablaRuta::Componentes, {{"NumeroOperacion", 5}}, TMomentoRuta::Columna, "NumeroOperacion",
         {"¡ No existe la Operacion !"}},
        {TTablaRuta::Componentes, {{"Tipo", "pieza"}}, TMomentoRuta::Columna, "Tipo",
         {"¡ El valor \"pieza\" de la columna \"Tipo\" no es correcto !"}},
    };
    for (const auto& c : casos) {
        // Components start from a plain piece on no operation. Operations and alternatives share
        // the other base row, and a case for an alternative adds its line number.
        QVariantMap fila = c.tabla == TTablaRuta::Componentes
                               ? QVariantMap{{"CodigoArticulo", "P"}, {"CodigoRuta", ""}, {"NumeroSecuencia", 10},
                                             {"CodigoComponente", "C1"}, {"Tipo", "Pieza"}, {"NumeroOperacion", 0},
                                             {"ComponenteVariable", "NO"}, {"DescuentoManual", "NO"}}
                               : Op();
        // The changes go in last, so they win over the base values.
        for (auto it = c.cambios.cbegin(); it != c.cambios.cend(); ++it)
            fila.insert(it.key(), it.value());
        SCOPED_TRACE(qPrintable(c.campo + " " + c.cambios.keys().join(',')));
        TComprobacionRuta r = Comprobar(c.tabla, fila, c.momento, c.campo);
        // The pick-list title is the grid's; the service is given the field name here.
        EXPECT_EQ(r.Errores, c.errores);
    }
}

TEST_P(RutaProduccion, OperationCodeValuesCopiedWhenItsColumnIsLeft)
{
    // The description differs from the one of the code, so it shows whether the values were copied
    // over it.
    QVariantMap f = Op({{"CodigoOperacion", "TOR"}, {"Descripcion", "Mía"}, {"CodigoProceso", "CNC"}});
    // A post checks the code but copies nothing.
    EXPECT_TRUE(Comprobar(TTablaRuta::Operaciones, f, TMomentoRuta::Grabacion).Valida());
    EXPECT_EQ(f.value("Descripcion").toString(), "Mía");
    // Leaving the code column does the copying and overwrites what was typed by hand. The name of
    // the process centre is filled in the same step, from the CNC that comes with the code.
    EXPECT_TRUE(Comprobar(TTablaRuta::Operaciones, f, TMomentoRuta::Columna, "CodigoOperacion").Valida());
    EXPECT_EQ(f.value("Descripcion").toString(), "Torneado");
    EXPECT_EQ(f.value("DescripcionAmpliada").toString(), "Torneado fino");
    EXPECT_EQ(f.value("TextoAviso").toString(), "Aviso");
    EXPECT_EQ(f.value("CodigoGama").toString(), "G1");
    EXPECT_DOUBLE_EQ(f.value("TiempoPreparacionPrev").toDouble(), 0.5);
    EXPECT_EQ(f.value("DescripcionProceso").toString(), "Torno CNC");
    // An alternative with its operation's code keeps what it was copied with.
    QVariantMap alt = Op({{"Linea", 1}, {"CodigoOperacion", "TOR"}, {"Descripcion", "Copia"}});
    // The last argument is the operation the alternative belongs to. It has the same code TOR, so
    // nothing is copied and the text "Copia" survives.
    Comprobar(TTablaRuta::Alternativas, alt, TMomentoRuta::Columna, "CodigoOperacion", {}, Op({{"CodigoOperacion", "TOR"}}));
    EXPECT_EQ(alt.value("Descripcion").toString(), "Copia");
    // Now the operation has no code, so TOR is a different one and its values replace those of the
    // alternative.
    Comprobar(TTablaRuta::Alternativas, alt, TMomentoRuta::Columna, "CodigoOperacion", {}, Op());
    EXPECT_EQ(alt.value("Descripcion").toString(), "Torneado");
    // A code that carries a price to an internal operation is refused at the post.
    Ejecutar("UPDATE CODIGOOP SET Precio = 4 WHERE Codigo = 'TOR'");
    QVariantMap g = Op({{"CodigoOperacion", "TOR"}});
    // This step brings the price 4 into the row. Without it the row would keep its price of 0 and
    // the post below would pass.
    Comprobar(TTablaRuta::Operaciones, g, TMomentoRuta::Columna, "CodigoOperacion");
    EXPECT_EQ(Comprobar(TTablaRuta::Operaciones, g, TMomentoRuta::Grabacion).Errores,
              QStringList{"¡ Solo llevan precio las operacion externas !"});
}

TEST_P(RutaProduccion, OperationNumberKeptWhileItHasAlternatives)
{
    // Operation 1 has an alternative and operation 2 has none, which is the one difference between
    // the first two cases.
    Operacion("P", "", 1);
    Operacion("P", "", 2);
    Alternativa("P", "", 1, 1);
    const struct {
        // Changing 1 to 5 would leave the alternative without its operation and is refused.
        // Changing 2 to 5 is allowed, and so is posting 1 with its number unchanged.
        int numero, nuevo;
        bool valida;
    } casos[] = {{1, 5, false}, {2, 5, true}, {1, 1, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        QVariantMap f = Op({{"NumeroOperacion", c.nuevo}});
        // The previous row is passed so that the check sees an edit; with an empty one it would be
        // an insertion, with no old number to compare.
        EXPECT_EQ(Comprobar(TTablaRuta::Operaciones, f, TMomentoRuta::Grabacion, {}, Op({{"NumeroOperacion", c.numero}}))
                      .Valida(),
                  c.valida);
    }
}

TEST_P(RutaProduccion, ComponentRouteOrVersionByDefault)
{
    Ruta("S", "R1");
    // The route code and the version are made different, so the result tells which of the two was
    // taken.
    Ejecutar("UPDATE RUTA SET Version = 'V2' WHERE CodigoArticulo = 'S'");
    Ejecutar("UPDATE ARTICULO SET Version = 'V2' WHERE Codigo = 'S'");
    // The same component S gives its route R1 when it is an assembly and its version V2 when it is
    // a piece; both are written to CodigoRutaComponente.
    const struct {
        QString tipo, ruta;
    } casos[] = {{"Conjunto", "R1"}, {"Pieza", "V2"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.tipo));
        QVariantMap f = {{"CodigoArticulo", "P"}, {"CodigoRuta", ""}, {"CodigoComponente", "S"}, {"Tipo", c.tipo}};
        EXPECT_TRUE(Comprobar(TTablaRuta::Componentes, f, TMomentoRuta::Columna, "CodigoComponente").Valida());
        EXPECT_EQ(f.value("CodigoRutaComponente").toString(), c.ruta);
        EXPECT_EQ(f.value("Descripcion").toString(), "S");
    }
}

TEST_P(RutaProduccion, DiscontinuedTwoLevelsDownAndACycleThatEnds)
{
    // S/R1 -> T/R1 -> C1/R1, discontinued two levels below S.
    Ruta("S", "R1");
    Ruta("T", "R1");
    Ruta("C1", "R1", "Discontinuada");
    Componente("S", "R1", 10, "T", 0, "Conjunto", "R1");
    Componente("T", "R1", 10, "C1", 0, "Conjunto", "R1");
    // C2/R1 -> P/R1 -> C2/R1: a structure that comes back to itself.
    Ruta("C2", "R1");
    Ruta("P", "R1");
    Componente("C2", "R1", 10, "P", 0, "Conjunto", "R1");
    Componente("P", "R1", 10, "C2", 0, "Conjunto", "R1");
    QVariantMap f = {{"CodigoArticulo", "P"}, {"CodigoRuta", ""}, {"CodigoComponente", "S"}, {"Tipo", "Conjunto"},
                     {"CodigoRutaComponente", "R1"}, {"NumeroSecuencia", 20}};
    // The message names neither the level nor the article; it is the same one as for a route that
    // is discontinued itself.
    EXPECT_EQ(Comprobar(TTablaRuta::Componentes, f, TMomentoRuta::Grabacion).Errores,
              QStringList{"¡La Ruta del Componente (o la de alguno de sus componentes) está en situación "
                          "\"Discontinuada\"!"});
    f.insert("CodigoComponente", "C2");
    // The check has to notice routes it has already been through, or it would go round C2 and P
    // without end. With no discontinued route in the circle, the component is accepted.
    EXPECT_TRUE(Comprobar(TTablaRuta::Componentes, f, TMomentoRuta::Grabacion).Valida());
}

TEST_P(RutaProduccion, TimeEntryConvertsATypedValueOnce)
{
    // Sexagesimal reads the two decimals as minutes: 1.30 is 1 + 30/60 = 1.5 hours, and 0.5 is 50
    // minutes, 0.8333 hours. Minutes are divided by 60 and rounded to three decimals, so 100 gives
    // 1.667. Centesimal leaves the value as typed.
    const struct {
        QString modo;
        double tecleado, horas;
    } casos[] = {{"Sexagesimal", 1.30, 1.5},    {"Sexagesimal", 2.45, 2.75}, {"Sexagesimal", 0.5, 0.5 + 1.0 / 3.0},
                 {"Minutos", 90, 1.5},          {"Minutos", 100, 1.667},     {"Centesimal", 1.3, 1.3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.modo + " " + QString::number(c.tecleado)));
        ParametroProduccion("UnidadMedidaTiempo", c.modo);
        QVariantMap f = Op({{"TiempoPreparacionPrev", c.tecleado}});
        // The value on entering the field is 0, different from what was typed, and that difference
        // is what makes the service convert.
        TDisparoRuta d{TMomentoRuta::Columna, "TiempoPreparacionPrev", {}, 0.0, true};
        ASSERT_TRUE(R().Comprobar(TTablaRuta::Operaciones, f, {}, d).Valida());
        EXPECT_NEAR(f.value("TiempoPreparacionPrev").toDouble(), c.horas, 1e-9);
        // Left again without typing: the value stays as converted.
        d.ValorAlEntrar = f.value("TiempoPreparacionPrev");
        R().Comprobar(TTablaRuta::Operaciones, f, {}, d);
        EXPECT_NEAR(f.value("TiempoPreparacionPrev").toDouble(), c.horas, 1e-9);
    }
}

TEST_P(RutaProduccion, GeneralUpdateCountsTheRowsChanged)
{
    // Three components use S: two through R1, which change, and one already on R2, which is not
    // counted. The fourth row uses another component and must keep its empty route.
    Ruta("S", "R2");
    Componente("P", "", 10, "S", 0, "Conjunto", "R1");
    Componente("T", "", 10, "S", 0, "Conjunto", "R1");
    Componente("C1", "", 10, "S", 0, "Conjunto", "R2");
    Componente("C2", "", 10, "C1");
    // Starts at -1, a value no update can give, so a count that was not written shows up.
    int cambiadas = -1;
    QString error;
    ASSERT_TRUE(R().ActualizacionGeneral("S", "R2", cambiadas, error)) << qPrintable(error);
    EXPECT_EQ(cambiadas, 2);
    // All three uses of S now name R2: the two changed and the one that already did.
    EXPECT_EQ(Cuenta("COMPONEN", "CodigoRutaComponente = 'R2'"), 3);
    // Codes with quotes are values like any other.
    Componente("P", "", 20, "O'K", 0, "Pieza", "");
    ASSERT_TRUE(R().ActualizacionGeneral("O'K", "V'1", cambiadas, error)) << qPrintable(error);
    // Neither O'K nor V'1 exists as an article or a route here; the update just replaces the text
    // in the matching rows, pieces included.
    EXPECT_EQ(cambiadas, 1);
}

TEST_P(RutaProduccion, PasteRenumbers)
{
    // Source O: operations 1 and 2 (2 with two alternatives), components 10 on op 2 and 20 on none.
    Ruta("O", "");
    Operacion("O", "", 1);
    Operacion("O", "", 2);
    Alternativa("O", "", 2, 1);
    Alternativa("O", "", 2, 2);
    Componente("O", "", 10, "C1", 2);
    Componente("O", "", 20, "C2", 0);
    const TClaveRutaProduccion origen{"O", ""};
    QString error;
    // Into an empty routing every number is kept.
    Ruta("V", "");
    // The two flags choose what is pasted: first the operations with their alternatives, then the
    // components.
    ASSERT_TRUE(R().Pegar(origen, {"V", ""}, true, true, error)) << qPrintable(error);
    EXPECT_EQ(Numeros("OPERCION", "NumeroOperacion", "V", ""), "1,2");
    EXPECT_EQ(Numeros("OPERALT", "NumeroOperacion, Linea", "V", ""), "2/1,2/2");
    EXPECT_EQ(Numeros("COMPONEN", "NumeroSecuencia, NumeroOperacion", "V", ""), "10/2,20/0");
    // Into itself: appended after its highest, with the alternatives.
    ASSERT_TRUE(R().Pegar(origen, origen, true, false, error)) << qPrintable(error);
    EXPECT_EQ(Numeros("OPERCION", "NumeroOperacion", "O", ""), "1,2,3,4");
    EXPECT_EQ(Numeros("OPERALT", "NumeroOperacion, Linea", "O", ""), "2/1,2/2,4/1,4/2");
    // Both into a routing with operations: the components follow the shifted operations.
    ASSERT_TRUE(R().Pegar(origen, {"V", ""}, true, true, error)) << qPrintable(error);
    // Four operations shifted by 2 give 3 to 6. Components move by 20, the highest sequence there,
    // and the one on operation 2 now points to 4, while the 0 stays 0 because it names no
    // operation.
    EXPECT_EQ(Numeros("OPERCION", "NumeroOperacion", "V", ""), "1,2,3,4,5,6");
    EXPECT_EQ(Numeros("COMPONEN", "NumeroSecuencia, NumeroOperacion", "V", ""), "10/2,20/0,30/4,40/0");
    // Components alone keep theirs.
    ASSERT_TRUE(R().Pegar(origen, {"V", ""}, false, true, error)) << qPrintable(error);
    // The first four entries were there before. The new ones get sequences 50 and 60 but still
    // name operations 2 and 0, because no operations were pasted with them.
    EXPECT_EQ(Numeros("COMPONEN", "NumeroSecuencia, NumeroOperacion", "V", "").split(',').mid(4).join(','),
              "50/2,60/0");
}

TEST_P(RutaProduccion, Duplication)
{
    // The texts hold line breaks, quotes and letters outside ASCII, which would be cut or changed
    // if the copy were built as SQL text without care.
    Ejecutar("UPDATE RUTA SET Descripcion = 'Estándar', Observaciones = ? WHERE CodigoArticulo = 'P'",
             {"línea 1\r\nl'2"});
    Operacion("P", "", 1);
    const QString memo = QStringLiteral("G1\r\nit's \"G2\"\r\n·tres");
    Alternativa("P", "", 1, 1, memo);
    Componente("P", "", 10, "C1", 1);
    Ruta("P", "B");
    QString error;
    // The proposed code is the highest existing one.
    EXPECT_EQ(R().MaximoCodigoRuta("P"), "B");
    // The proposed code is an existing one, so accepting it unchanged is refused and the user has
    // to type another.
    EXPECT_FALSE(R().Duplicar({"P", ""}, {"P", R().MaximoCodigoRuta("P")}, error));
    EXPECT_EQ(error, "Ya existe la ruta");
    // Cleared so that the next message cannot be one left over from the call before.
    error.clear();
    EXPECT_FALSE(R().Duplicar({"P", ""}, {"", "C"}, error));
    EXPECT_EQ(error, "¡Debe introducir algún valor!");
    // A new route of the same article, and a new article's standard routing.
    const struct {
        TClaveRutaProduccion nueva;
        QString ruta;
    } casos[] = {{{"P", "C"}, "C"}, {{"S", "$ValorEnBlanco$"}, ""}, {{"O'K", "R'1"}, "R'1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.nueva.CodigoArticulo + "/" + c.nueva.CodigoRuta));
        error.clear();
        ASSERT_TRUE(R().Duplicar({"P", ""}, c.nueva, error)) << qPrintable(error);
        // The key uses the expected route, so a marker stored as it was given would leave these
        // queries without a row.
        const QVariantList k = {c.nueva.CodigoArticulo, c.ruta};
        EXPECT_EQ(Leer("SELECT Descripcion FROM RUTA WHERE CodigoArticulo = ? AND CodigoRuta = ?", k).toString(),
                  "Estándar");
        EXPECT_EQ(Leer("SELECT Observaciones FROM RUTA WHERE CodigoArticulo = ? AND CodigoRuta = ?", k).toString(),
                  "línea 1\r\nl'2");
        EXPECT_EQ(Leer("SELECT TextoAviso FROM OPERALT WHERE CodigoArticulo = ? AND CodigoRuta = ?", k).toString(), memo);
        EXPECT_EQ(Numeros("OPERCION", "NumeroOperacion", c.nueva.CodigoArticulo, c.ruta), "1");
        EXPECT_EQ(Numeros("COMPONEN", "NumeroSecuencia, NumeroOperacion", c.nueva.CodigoArticulo, c.ruta), "10/1");
    }
    // A second standard routing of the article is refused.
    EXPECT_FALSE(R().Duplicar({"P", "B"}, {"P", ""}, error));
    EXPECT_EQ(error, "Ya existe la ruta");
}

TEST_P(RutaProduccion, DeletionCascade)
{
    Operacion("P", "", 1);
    Operacion("P", "", 2);
    Alternativa("P", "", 1, 1);
    Alternativa("P", "", 2, 1);
    Componente("P", "", 10, "C1", 1);
    // A second article with a quote in its code, to be deleted by itself at the end.
    Ruta("O'K", "");
    Operacion("O'K", "", 1);
    QString error;
    // An operation goes with its alternatives; components keep their number.
    ASSERT_TRUE(R().EliminarOperacion({"P", ""}, 1, error)) << qPrintable(error);
    // Only the alternative of operation 1 is gone; that of operation 2 stays. The component still
    // names operation 1, although it no longer exists.
    EXPECT_EQ(Numeros("OPERALT", "NumeroOperacion", "P", ""), "2");
    EXPECT_EQ(Numeros("COMPONEN", "NumeroOperacion", "P", ""), "1");
    // Deleting the routing clears its rows from all four tables, including the component left with
    // the number of a deleted operation.
    ASSERT_TRUE(R().EliminarRuta({"P", ""}, error)) << qPrintable(error);
    for (const char* t : {"RUTA", "OPERCION", "COMPONEN", "OPERALT"})
        EXPECT_EQ(Cuenta(QString::fromLatin1(t), "CodigoArticulo = 'P'"), 0) << t;
    ASSERT_TRUE(R().EliminarRuta({"O'K", ""}, error)) << qPrintable(error);
    // The count has no condition: with the last routing deleted, its operation has to be gone as
    // well.
    EXPECT_EQ(Cuenta("OPERCION"), 0);
}

// A failure at any write of a road leaves every routing as it was.
TEST_P(RutaProduccion, AFaultAtEachWriteLeavesTheRoutingsAsTheyWere)
{
    Ruta("O", "");
    Operacion("P", "", 1);
    Alternativa("P", "", 1, 1);
    Componente("P", "", 10, "C1", 1);
    // Uses P as a component through route X, so the general update to Y has a row to change and
    // really reaches its write.
    Componente("O", "", 10, "P", 0, "Conjunto", "X");
    const QString antes = Todo();
    const struct {
        const char* nombre;
        // The names under which the service announces its writes. A name that is not announced
        // would let the write succeed, and the case would fail for that reason.
        QStringList pasos;
        std::function<bool(TRutaProduccion&, QString&)> escribir;
    } caminos[] = {
        {"eliminar ruta", {"OPERALT", "OPERCION", "COMPONEN", "RUTA"},
         [](TRutaProduccion& r, QString& e) { return r.EliminarRuta({"P", ""}, e); }},
        {"eliminar operación", {"OPERALT", "OPERCION"},
         [](TRutaProduccion& r, QString& e) { return r.EliminarOperacion({"P", ""}, 1, e); }},
        {"duplicar", {"RUTA", "OPERCION", "COMPONEN", "OPERALT"},
         [](TRutaProduccion& r, QString& e) { return r.Duplicar({"P", ""}, {"P", "N"}, e); }},
        {"pegar", {"OPERCION", "OPERALT", "COMPONEN"},
         [](TRutaProduccion& r, QString& e) { return r.Pegar({"P", ""}, {"O", ""}, true, true, e); }},
        {"actualización general", {"COMPONEN"},
         [](TRutaProduccion& r, QString& e) {
             int n = 0;
             return r.ActualizacionGeneral("P", "Y", n, e);
         }},
    };
    for (const auto& c : caminos)
        for (const QString& paso : c.pasos) {
            SCOPED_TRACE(qPrintable(QString::fromUtf8(c.nombre) + " " + paso));
            // The hook throws at the one chosen step and lets the others pass, so the writes
            // before it have been made and must be undone. The step is captured by value because
            // the hook outlives this turn of the loop.
            R().PuntoControl = [paso](const char* p) {
                if (paso == QLatin1String(p))
                    throw std::runtime_error("fallo provocado");
            };
            QString error;
            // The exception must not come out of the service: it returns false and gives a text in
            // the error.
            EXPECT_FALSE(c.escribir(R(), error));
            EXPECT_FALSE(error.isEmpty());
            EXPECT_EQ(Todo(), antes);
        }
    // With the hook removed, the same paste that failed above goes through and changes the tables,
    // so the failures came from the hook and not from the data.
    R().PuntoControl = nullptr;
    QString error;
    EXPECT_TRUE(R().Pegar({"P", ""}, {"O", ""}, true, true, error));
    EXPECT_NE(Todo(), antes);
}

// A deletion asked inside an open transaction is part of it: the caller's rollback keeps all.
TEST_P(RutaProduccion, DeletionJoinsAnOpenTransaction)
{
    Operacion("P", "", 1);
    const QString antes = Todo();
    {
        // The transaction is opened on the same database as the service, so the deletion runs
        // inside it. The inner block limits its life, and the comparison comes after its end.
        TTransaccion t(sesion->Database);
        QString error;
        ASSERT_TRUE(R().EliminarRuta({"P", ""}, error)) << qPrintable(error);
        // Inside the transaction the routing is already gone, which shows that the deletion really
        // ran before being undone.
        EXPECT_EQ(Cuenta("RUTA"), 0);
        // Marks the outer transaction as failed. If the deletion had committed on its own, the
        // rows would not come back here.
        t.Fallar();
    }
    EXPECT_EQ(Todo(), antes);
}

TEST_P(RutaProduccion, GridNamesInOneStatementPerTable)
{
    Ejecutar("UPDATE ARTICULO SET Descripcion = 'Tornillo' WHERE Codigo = 'C1'");
    // All forty components use C1, and each belongs to its own operation. Looking the names up row
    // by row would show at once in the count of statements.
    for (int n = 1; n <= 40; ++n) {
        Operacion("P", "", n);
        Componente("P", "", n * 10, "C1", n);
    }
    // Operation 1 takes its name from the process centres and operation 2, being external, from
    // the suppliers, although both codes are stored in the same column.
    Ejecutar("UPDATE OPERCION SET CodigoProceso = 'CNC', CodigoOperario = 3 WHERE NumeroOperacion = 1");
    Ejecutar("UPDATE OPERCION SET TipoOperacion = 'Externa', CodigoProceso = '7' WHERE NumeroOperacion = 2");
    Alternativa("P", "", 2, 1);
    // As many statements for 40 rows as for 80.
    const auto sentencias = [&] {
        // Measures by difference, since the counter also includes the statements of the setup.
        const qint64 antes = Empresa().StatementCount();
        R().DatosFilas(TTablaRuta::Operaciones, {"P", ""});
        R().DatosFilas(TTablaRuta::Componentes, {"P", ""});
        R().DatosFilas(TTablaRuta::Alternativas, {"P", ""});
        return Empresa().StatementCount() - antes;
    };
    sentencias(); // the statements' first preparation
    const qint64 cuarenta = sentencias();
    // Read while there are still 40 rows and one alternative, before the loop below adds more; the
    // checks at the end use these copies.
    const auto ops = R().DatosFilas(TTablaRuta::Operaciones, {"P", ""});
    const auto comps = R().DatosFilas(TTablaRuta::Componentes, {"P", ""});
    const auto alts = R().DatosFilas(TTablaRuta::Alternativas, {"P", ""});
    for (int n = 41; n <= 80; ++n) {
        Operacion("P", "", n);
        Alternativa("P", "", n, 1);
        Componente("P", "", n * 10, "C1", n);
    }
    // The count must not grow with the rows, and three calls may use at most three statements: one
    // for each table, names included.
    EXPECT_EQ(sentencias(), cuarenta);
    EXPECT_LE(cuarenta, 3);
    ASSERT_EQ(ops.size(), 40);
    // The rows are found by the text of their key: the number for operations, the sequence for
    // components, and operation and line joined with a bar for alternatives, as in "2|1".
    EXPECT_EQ(TextoDocumentoVenta(ops["1"], "DescripcionProceso"), "Torno CNC");
    EXPECT_EQ(TextoDocumentoVenta(ops["1"], "NombreOperario"), "Ane");
    EXPECT_EQ(TextoDocumentoVenta(ops["2"], "DescripcionProceso"), "Tratamientos");
    EXPECT_EQ(TextoDocumentoVenta(ops["2"], "TieneOpAlt"), "SI");
    EXPECT_EQ(TextoDocumentoVenta(ops["3"], "TieneOpAlt"), "");
    EXPECT_EQ(TextoDocumentoVenta(comps["10"], "Descripcion"), "Tornillo");
    EXPECT_TRUE(alts.contains("2|1"));
}

// Gives the tests above their engines; without it the parameterised tests would have nothing to
// run with.
INSTANTIATE_FOR_ENGINES(RutaProduccion);

} // namespace
